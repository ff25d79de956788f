/*
 * Fills the operator's message templates with values; the last two functions yield only a reason,
 * worded to stand as the `reason` of the first two.
 */
#include "file_messages.h"

#include "image/image.h"
#include "words/system_errors.h"

namespace programmer::file {

std::string saveFailedMessage(std::string_view name, std::string_view reason) {
    return words::fillIn(words::kFileSaveFailed, {name, reason});
}

std::string loadFailedMessage(std::string_view name, std::string_view reason) {
    return words::fillIn(words::kFileLoadFailed, {name, reason});
}

std::string tooLargeReason(std::size_t limit) {
    return words::fillIn(words::kFileTooLarge, {std::to_string(limit)});
}

// The needed size is taken from image::kImageSize, so the text follows that constant.
std::string shortConfigFileReason(std::size_t size) {
    return words::fillIn(words::kConfigFileWrongSize,
                         {std::to_string(size), std::to_string(image::kImageSize)});
}

} // namespace programmer::file

#include "file_messages.h"

#include "image/image.h"

namespace programmer::file {

namespace {

std::string fileMessage(std::string_view what, std::string_view name, std::string_view reason) {
    std::string message(what);
    message.append(" «").append(name).append("»: ").append(reason);
    return message;
}

} // namespace

std::string saveFailedMessage(std::string_view name, std::string_view reason) {
    return fileMessage("Не удалось сохранить файл", name, reason);
}

std::string loadFailedMessage(std::string_view name, std::string_view reason) {
    return fileMessage("Не удалось загрузить файл", name, reason);
}

std::string tooLargeReason(std::size_t limit) {
    return "файл больше " + std::to_string(limit) + " байт";
}

std::string shortConfigFileReason(std::size_t size) {
    return "в нём " + std::to_string(size) + " байт, а нужно " + std::to_string(image::kImageSize);
}

} // namespace programmer::file

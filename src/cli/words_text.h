#pragma once

#include "words/operator_messages.h"
#include "words/system_errors.h"
#include "words/tool_help.h"

#include <QString>

// The tool's words (src/words) as the Qt side of the tool uses them: words::kDeviceDidNotAnswer
// names a sentence, words::text() makes it a QString ready for arg().
namespace programmer::cli::words {

using namespace programmer::words;

inline QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace programmer::cli::words

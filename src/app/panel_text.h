#pragma once

#include "words/operator_messages.h"

#include <QString>

namespace programmer::app {

// A sentence of the operator's catalogue (panel/texts.h, UTF-8) as a QString.
inline QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace programmer::app

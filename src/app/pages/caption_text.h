#pragma once

#include "image/captions.h"

#include <QString>

#include <string_view>

namespace programmer::app {

namespace pages {

// A caption of the window's shared texts (UTF-8) as a QString.
inline QString caption(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace pages

} // namespace programmer::app

#pragma once

#include <QString>

namespace programmer::manual {

// Text for a line of roff: backslashes and hyphens escaped (a hyphen stays the ASCII one
// that a reader copies into a command), a leading dot or apostrophe kept from being read
// as a request.
QString roffText(const QString& text);

// A synopsis as the page shows it: options bold, arguments and values italic, brackets,
// bars, parentheses, quotes and "..." upright.
QString roffSynopsis(const QString& synopsis);

} // namespace programmer::manual

#pragma once

#include <QString>

namespace programmer::manual {

// programmer-cli's commands as entries of a manual page, from the command table: each
// command with its synopsis and summary, then every option it takes, in the command's own
// order, with that option's line of the option table (the lines of
// `programmer-cli COMMAND --help`).
QString commandEntries();

} // namespace programmer::manual

#pragma once

#include "environment.h"

#include <QStringList>

namespace programmer::cli {

// Runs the command-line tool on `arguments` (the program's name first, as in argv) and
// returns its exit code. Everything goes through `env`, so that tests run it in-process.
int runCli(const QStringList& arguments, Environment& env);

} // namespace programmer::cli

#pragma once

#include "invocation.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace programmer::cli {

// The commands that `words` name ("write", "clock get") or begin ("clock": clock get and
// clock set); none when they name no command.
QList<const Command*> commandsNamed(const QStringList& words);

// The help of one command: its synopsis, what it does, and each option it takes with its
// line from the option table, then --help.
QString commandHelp(const Command& command);

} // namespace programmer::cli

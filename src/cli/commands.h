#pragma once

#include "held_values.h"
#include "invocation.h"

namespace programmer::cli {

// The commands of the table; each returns the tool's exit code.
int encodeCommand(Invocation& call);
int decodeCommand(Invocation& call);
int dumpCommand(Invocation& call);
int diffCommand(Invocation& call);
int portsCommand(Invocation& call);
int probeCommand(Invocation& call);
int clockGetCommand(Invocation& call);
int clockSetCommand(Invocation& call);
int readCommand(Invocation& call);
int writeCommand(Invocation& call);
int verifyCommand(Invocation& call);
int sheetCommand(Invocation& call);
int stationCommand(Invocation& call);
int recordsCommand(Invocation& call);
int checkCommand(Invocation& call);

// How the command takes settings values that the device will not hold as written.
inline Unheld unheldOf(const Invocation& call) {
    return call.isSet(QStringLiteral("as-form")) ? Unheld::AsForm : Unheld::Refuse;
}

// Bytes on stdout, then `code`; kBadInput with a message when stdout takes nothing.
int printOut(Console& console, const QByteArray& bytes, int code);

} // namespace programmer::cli

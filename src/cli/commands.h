#pragma once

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

// Bytes on stdout, then `code`; kBadInput with a message when stdout takes nothing.
int printOut(Console& console, const QByteArray& bytes, int code);

} // namespace programmer::cli

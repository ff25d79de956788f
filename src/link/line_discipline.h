#pragma once

#include "link/device.h"
#include "link/port.h"

// The line discipline under every device command: a command starts on a quiet line and in
// step with the device, takes an answer only whole and only when nothing follows it, and
// refuses a line that talks unasked. The commands (device.cpp) are written with it.
namespace programmer::link {

class Link;

inline Bytes oneByte(char byte) {
    return Bytes(1, byte);
}

// Drains the line until it is quiet (Link::purge); a line that does not fall quiet refuses
// the command with TransferError, nothing sent. `sinceMs` is when the command began (its
// drains share one limit), `floorGuardMs` a quiet longer than the line's pace that it must
// keep.
void drain(Link& link, double sinceMs = -1, double floorGuardMs = 0);
// An answer of `count` bytes: the first within protocol::kFirstByteWait, each further one
// within protocol::kByteGapWait of the one before. Fewer bytes when the device stopped for
// longer; what did not come is owed (Link::owe). `perByte` is called for each byte.
Bytes answerOf(Link& link, int count, const Progress& perByte = {});
// An answer is whole only when nothing follows it: bytes that go on throw TransferError.
void requireEnd(Link& link, int count);
// The step check (see protocol::kStepProbes): true in step, false for a silent device; a
// line that keeps answering with more bytes throws TransferError.
bool stepChecked(Link& link);
// A command starts on a quiet line and in step with the device. False when the device does
// not answer the step check: the command's own outcome for a silent device follows.
bool beginCommand(Link& link);

} // namespace programmer::link

#pragma once

#include "image/image.h"
#include "link/clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace programmer::link {

class Link;

// A transfer that the device did not complete (no echo, too many wrong echoes, bytes missing
// on a read). The message (what(), UTF-8) says where it stopped.
class TransferError : public std::runtime_error {
public:
    explicit TransferError(const std::string& message);
};

// Called once per image byte moved.
using Progress = std::function<void()>;

// Every command first drains the line until it is quiet (Link::purge) and fails with
// TransferError, nothing sent, when the device keeps sending without being asked. A link not
// in step with the device (after an open, or after an answer given up or cut short) first
// sends the probe (protocol::kStepProbes times) and must get one byte for each and then a quiet
// line (protocol::kStepAttempts tells why and how often); a device that does not answer it gets the
// command's own outcome for a silent device. The first byte of every answer is awaited for
// protocol::kFirstByteWait, each further byte for protocol::kByteGapWait.

// Sends "V" and waits for any byte; true when one came and the line went quiet after it. The
// byte itself is not looked at. Bytes after it (the rest of earlier answers) are drained and
// the probe sent again, so that the link is in step afterwards whenever the device answers
// alone; a line that never settles (bytes nobody asked for) throws TransferError.
bool probe(Link& link);

// Clock set: purge, "T", then weekday (Monday 0 .. Sunday 6), hour, minute, second of the
// time `now` gives after "T" was sent. True when the device answers "U"; TransferError
// when more bytes follow it.
bool setClock(Link& link, const ReadingNow& now);

// Clock query: purge, "t", the four clock bytes; nothing when fewer arrive in time,
// TransferError when more follow them.
std::optional<ClockReading> queryClock(Link& link);

// What a write saw of the device's echoes.
struct WriteReport {
    int resent = 0;        // image bytes sent again after a wrong echo
    bool unsteady = false; // an echo went wrong or came when none was due (see writeImage)
    bool readBack = false; // the image was read back and found the same (writeProven)
};

// Image write: purge the receive buffer, "W", then each byte confirmed by its echo and
// accepted with "N". A byte whose echo does not come within protocol::kEchoWait, or that
// was sent protocol::kSendsPerByte times without a matching echo, stops the transfer with
// TransferError. When the device had answered before the transfer stopped (or "W" had gone
// out before an interrupt), it is still inside its write command: the message says that it
// must be restarted.
//
// An echo is one byte compared with one byte, so a device one echo behind (a byte echoed
// twice, or a device still inside an earlier write that takes "W" as an image byte) passes
// wherever neighbouring bytes are equal. The write therefore keeps the echo stream in step:
// before a byte is sent again the line must go quiet, so that no late echo passes for the
// next one; an echo already waiting before a send, or a byte after the final "N", was due
// to nothing. Any of these marks the report unsteady, and such a write is only done once
// it has been read back (writeProven). A device that echoes "W" itself and then its first
// byte was inside an earlier write: the transfer stops at once with the advice to restart
// it, since what it stored is shifted by the position it had reached.
// `report`, when given, is filled as the transfer goes, so that it holds after a failure too.
void writeImage(Link& link, const image::Image& image, const Progress& progress = {},
                WriteReport* report = nullptr);

// A write that was read back and differs from what was written: the message says how, and
// device() is what the device holds.
class WriteNotProven : public TransferError {
public:
    WriteNotProven(const std::string& message, const image::Image& device);
    const image::Image& device() const { return m_device; }

private:
    image::Image m_device;
};

enum class ReadBack {
    WhenUnsteady, // only when the echo stream was out of step
    Always,       // every write (a verified write)
};

// writeImage, then, when `readBack` asks for it, the image read back and compared: a
// difference throws WriteNotProven, a read back that fails throws TransferError (or
// LinkError) saying that the write is not proven. `readBackStarts` is called before the read
// back, whose bytes then count on `progress` afresh.
void writeProven(Link& link, const image::Image& image, ReadBack readBack,
                 const Progress& progress = {}, WriteReport* report = nullptr,
                 const std::function<void()>& readBackStarts = {});

// Image read: purge, "R", then 256 bytes. Stops with TransferError at the first byte that
// does not arrive within its wait, saying how many of the 256 arrived, and when a byte
// follows the 256th. `progress` is called once per byte received.
image::Image readImage(Link& link, const Progress& progress = {});

} // namespace programmer::link

#pragma once

#include "image/image.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace programmer::link {

class SerialLink;

// A transfer that the device did not complete (no echo, too many wrong echoes, bytes missing
// on a read). The message says where it stopped.
class TransferError : public std::runtime_error {
public:
    explicit TransferError(const QString& message);
    QString message() const;
};

// Called once per image byte moved.
using Progress = std::function<void()>;
using Clock = std::function<QDateTime()>;

// Every command first drains the line until it is quiet (SerialLink::purge) and fails with
// TransferError, nothing sent, when the device keeps sending without being asked. A link not
// in step with the device (after an open, or after an answer given up or cut short) first
// sends the probe and must get exactly one byte and then a quiet line (protocol::kStepAttempts
// tells why and how often); a device that does not answer it gets the command's own outcome
// for a silent device. The first byte of every answer is awaited for protocol::kFirstByteWait,
// each further byte for protocol::kByteGapWait.

// Sends "V" and waits for any byte; true when one came. The byte itself is not looked at.
// Bytes after it (the rest of earlier answers) are drained and the probe sent again, so that
// the link is in step afterwards whenever the device answers alone.
bool probe(SerialLink& link);

// Clock set: purge, "T", then weekday (Monday 0 .. Sunday 6), hour, minute, second of the
// time `now` gives after "T" was sent. True when the device answers "U"; TransferError
// when more bytes follow it.
bool setClock(SerialLink& link, const Clock& now);

struct ClockReading {
    quint8 weekday = 0, hour = 0, minute = 0, second = 0;
};
// Clock query: purge, "t", the four clock bytes; nothing when fewer arrive in time,
// TransferError when more follow them.
std::optional<ClockReading> queryClock(SerialLink& link);
// The clock bytes for a local time: weekday counted from Monday 0 to Sunday 6, hour,
// minute, second; milliseconds are dropped.
ClockReading clockReadingOf(const QDateTime& time);
// "Ср,14:5:9", as the status line shows it; a weekday above 6 shows the time alone.
QString formatClock(const ClockReading& reading);
// "Ср 14:05:09", as a report prints it; a weekday above 6 shows the time alone.
QString formatClockText(const ClockReading& reading);

// Whether a reading is one a clock shows: weekday 0..6, hour 0..23, minute and second 0..59.
bool isClockValid(const ClockReading& reading);
// For a reading that is not: "часы устройства неверны: день недели 9, час 25, минута 61,
// секунда 99", the raw values with the ones out of range marked.
QString invalidClockText(const ClockReading& reading);

// Image write: purge the receive buffer, "W", then each byte confirmed by its echo and
// accepted with "N". A byte whose echo does not come within protocol::kEchoWait, or that
// was sent protocol::kSendsPerByte times without a matching echo, stops the transfer with
// TransferError. When the device had answered before the transfer stopped (or "W" had gone
// out before an interrupt), it is still inside its write command: the message says that it
// must be restarted.
// `resent`, when given, counts the image bytes sent again after a wrong echo, as the transfer
// goes, so that it holds after a failure too.
void writeImage(SerialLink& link, const image::Image& image, const Progress& progress = {},
                int* resent = nullptr);

// Image read: purge, "R", then 256 bytes. Stops with TransferError at the first byte that
// does not arrive within its wait, saying how many of the 256 arrived, and when a byte
// follows the 256th. `progress` is called once per byte received.
image::Image readImage(SerialLink& link, const Progress& progress = {});

} // namespace programmer::link

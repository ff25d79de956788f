#pragma once

// The device protocol in one place: its command bytes and every wait of the link. Plain
// C++, so that the device emulator speaks from the same table.

namespace programmer::link::protocol {

// One-character commands; the program always speaks first and the device only answers.
inline constexpr char kProbe = 'V';      // answered with any one byte
inline constexpr char kClockSet = 'T';   // followed by the four clock bytes
inline constexpr char kClockAck = 'U';   // the answer to a clock set
inline constexpr char kClockQuery = 't'; // answered with the four clock bytes
inline constexpr char kImageWrite = 'W'; // followed by the image, each byte echoed
inline constexpr char kAccept = 'N';     // accepts the byte whose echo matched
inline constexpr char kImageRead = 'R';  // answered with the 256 image bytes
inline constexpr int kClockBytes = 4;    // weekday (Monday 0), hour, minute, second

// Waits, in milliseconds.
//
// A read of n bytes waits kReadPerByte per byte plus kReadBase: the device's own timing on
// a directly attached line (20 ms for one byte, 50 ms for the clock). A USB serial adapter
// adds its own delay to every answer: an FTDI chip holds received bytes until its latency
// timer ticks (16 ms unless the driver grants low latency), others add a few milliseconds
// of jitter, and the device may pause before it answers. kAdapterMargin covers that on
// top, so that no answer is missed through such an adapter, while a silent device is
// still given up within a fraction of a second.
inline constexpr int kReadPerByte = 10;
inline constexpr int kReadBase = 10;
inline constexpr int kAdapterMargin = 40;
constexpr int readWait(int bytes) {
    return kReadPerByte * bytes + kReadBase + kAdapterMargin;
}

// The echo of an image byte must come within kEchoWait; a byte is sent at most
// kSendsPerByte times (the first included) before wrong echoes end the transfer. A silent
// device is thus given up after kEchoWait, a wrong-echoing one after kSendsPerByte echoes.
inline constexpr int kEchoWait = 2 * readWait(1);
inline constexpr int kSendsPerByte = 6;

// A write of n bytes must have left within kWritePerByte per byte plus kWriteBase.
inline constexpr int kWritePerByte = 100;
inline constexpr int kWriteBase = 1000;
constexpr int writeWait(int bytes) {
    return kWritePerByte * bytes + kWriteBase;
}

} // namespace programmer::link::protocol

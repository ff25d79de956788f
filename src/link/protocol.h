#pragma once

// The device protocol in one place: its command bytes and every wait of the link. Plain
// C++, so that the device emulator speaks from the same table.

namespace programmer::link::protocol {

// The line: 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control; a byte takes
// kBitsPerByte bit times (with its start and stop bits).
inline constexpr int kBaudRate = 9600;
inline constexpr int kDataBits = 8;
inline constexpr int kStopBits = 1;
inline constexpr int kBitsPerByte = 1 + kDataBits + kStopBits;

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

// The first byte of every answer (the probe's, the clock's, each echo, the image read's)
// must come within kFirstByteWait, one wait for all of them: a device may pause up to
// 100 ms before it answers, and an adapter's latency timer (16 ms) with a busy machine's
// scheduling adds the rest. A silent device is thus given up after kFirstByteWait.
inline constexpr int kFirstByteWait = 150;
// Every further byte of an answer must come within kByteGapWait of the one before: a device
// (or a loaded USB adapter) may pause up to 100 ms inside an answer, and such an answer is
// still taken whole. A gap longer than that ends the answer as given up.
inline constexpr int kByteGapWait = kFirstByteWait;

// An image byte is sent at most kSendsPerByte times (the first included) before wrong
// echoes end the transfer; each echo is waited for with kFirstByteWait.
inline constexpr int kEchoWait = kFirstByteWait;
inline constexpr int kSendsPerByte = 6;

// A quiet line. The line counts as quiet when no byte has arrived for kQuietGuard: an
// adapter holds what it received until its latency timer ticks (every 16 ms), so after
// 16 ms of silence and 2 ms for the USB transfer and the wake-up nothing of an earlier
// answer is still on its way. The guard is counted from the last byte heard, so after an
// exchange that ended as expected most of it has passed already.
// Quiet is judged as the line kept it, not as the program saw it: from the moment a byte was
// found (no earlier than it came) to the moment taken just before the line was looked at
// and found empty. A program that wakes late finds whatever came meanwhile, so time it was
// not running never counts as silence; a byte found late only makes the quiet start later.
//   - Before a command's first byte, the link drains its input until the line is quiet.
//   - After the last expected byte of an answer (the probe's, the clock's, the image
//     read's) the line must stay quiet for kQuietGuard as well: a byte that follows means
//     that the bytes were not the answer (a device that keeps sending, another protocol),
//     and the command fails rather than reporting them.
inline constexpr int kQuietGuard = 18;

// The device's own pace. A device (or an adapter) whose bytes come further apart than the
// quiet guard would end every answer early and let a drain stop inside one, so the link
// learns the spacing of the bytes the line has shown (the longest of the kSpacingSamples
// latest gaps between bytes that belonged together: inside one answer or one drain) and
// judges quiet against it: a quiet line is one silent for a quarter more than that spacing
// and 2 ms. Until the line has shown that many gaps, quiet is never shorter than
// kQuietGuard, for an adapter that may hold bytes for 16 ms; once it has, its pace decides,
// down to kPacedQuietGuard: a directly attached device (a byte time apart) pays a few
// milliseconds, one behind a 16 ms latency timer 22 ms, one that sends 30 ms apart 40 ms.
inline constexpr int kSpacingSamples = 4;
inline constexpr double kPacedQuietGuard = 4;
constexpr double quietGuardFor(double spacing, bool paceKnown) {
    const double scaled = spacing * 1.25 + 2.0;
    const double least = paceKnown ? kPacedQuietGuard : double(kQuietGuard);
    return scaled > least ? scaled : least;
}

// Being in step. A quiet line does not prove that the device has finished answering: a
// device that paused inside an answer longer than the wait for its next byte (an answer
// given up, a process interrupted or ended) sends the rest when the pause ends, after any
// quiet time. So a command is only sent while the link is in step with the device: its last
// answer was taken whole and the line stayed quiet after it. At an open, and after any
// answer given up, cut short or interrupted, the link first sends the probe "V": the device
// answers commands in order, so the rest of an earlier answer arrives before the probe's
// answer, and only one byte for each probe followed by a quiet line puts the link back in step.
// More bytes are drained until the line is quiet and the probe is sent again, at most
// kStepAttempts times; no answer at all is the device's silence.
inline constexpr int kStepAttempts = 3;
// A single answer cannot tell a device from a line that talks on its own (another
// instrument, or the rest of an earlier answer from a device that sends its bytes 30 ms
// apart): either may put one byte on the line after the probe and then fall silent for
// longer than the quiet guard. So the probe goes out kStepProbes times, each as soon as the
// one before was answered, and only on a line where nothing has arrived unasked: a device
// answers each after its turnaround, a talking line at its own pace. Both answers came after
// the first probe went out, so whatever gave them spaced them by less than the time from
// that moment to the second answer; the line must then stay quiet for longer than that
// (quietGuardFor it, pace known), which a talking line never does. The bound holds however
// late the program woke: time it did not watch widens the bound and lengthens the quiet,
// and never shortens it. A normal device pays one turnaround more.
inline constexpr int kStepProbes = 2;

// A line that does not go quiet within kQuietLimit of a command's start belongs to a device
// that sends without being asked: the longest answer (256 bytes, 0.27 s at 9600 baud),
// with a pause inside it of up to kByteGapWait, has ended well before then. The command
// then fails unsent, within a second whatever the line's pace. (The rest of an answer from
// a device much slower than the line, 256 bytes 30 ms apart, outlasts it too, and is
// refused the same way: it is never taken for an answer.)
inline constexpr int kQuietLimit = 600;
// No rest of an answer is longer than the longest answer and the step check's probes: a
// drain that has taken more than kMostDrained bytes without the line going quiet is refused
// at once, however its bytes were spaced (a flood that comes in bursts through a relay or a
// busy adapter looks slow by its gaps, not by its count).
inline constexpr int kMostDrained = 256 + 16;

// While it waits, the link looks at its stop flag (an interrupted command-line tool) at
// least this often, so that an interrupt ends a wait within a byte or two of line time.
inline constexpr int kStopPoll = 5;

// A write of n bytes must have left within kWritePerByte per byte plus kWriteBase.
inline constexpr int kWritePerByte = 100;
inline constexpr int kWriteBase = 1000;
constexpr int writeWait(int bytes) {
    return kWritePerByte * bytes + kWriteBase;
}

} // namespace programmer::link::protocol

#pragma once

#include <cstdint>
#include <string>

// Every sentence the link says, in one place: the port's failures, the device's refusals and
// faults, the clock's values and the notes of a trace. The window, the page and the tool show
// them as they are (UTF-8); a second language would be a second catalogue.
namespace programmer::link::words {

// The port.
std::string openFailed(const std::string& reason); // «Не удалось открыть порт: …»
std::string portGone(const std::string& path);
std::string portFailed(const std::string& path, const std::string& systemText);
std::string portNotOpen(const std::string& path);
std::string exchangeInterrupted(const std::string& path);
std::string notSent(const std::string& path, std::size_t queued);

// Why the port cannot be opened: not there, held by another program or already open here.
std::string noSuchPort(const std::string& path);
std::string portBusy(const std::string& path);
std::string portAlreadyOpen(const std::string& path);
// A Windows device that answers but is no serial port.
std::string notASerialPort(const std::string& path);
// The user may not open the port: the group that may (`group`) is the account's already but
// not this session's, or not the account's; or the port's rights (`rights`, octal) forbid it.
std::string noAccessUntilRelogin(const std::string& path, const std::string& group);
std::string noAccessOutsideGroup(const std::string& path, const std::string& group);
std::string noAccessByRights(const std::string& path, const std::string& rights);
// A Windows error that has no text of its own.
std::string systemError(unsigned long code);
// Why the port's low latency was not set: the driver ignores it, or the system has none.
extern const char* const kLowLatencyUnsupported;
extern const char* const kUnavailableHere;

// The trace file: `reason` is why it cannot be opened or written.
std::string traceOpenFailed(const std::string& path, const std::string& reason);
std::string traceWriteFailed(const std::string& path, const std::string& reason);

// The notes a trace shows.
std::string portOpened(const std::string& path, const std::string& lowLatencyRefused,
                       bool lowLatency);
std::string portClosed(const std::string& path);
extern const char* const kExchangeInterrupted;

// The device.
std::string lineTalks(int ms);
std::string answerTooLong(int count);
std::string stepUnsettled(int attempts);
extern const char* const kNotAnswering;
extern const char* const kReadNotAnswered;
std::string readShort(int received, int size);
std::string noEcho(int position, int size);
std::string wrongEchoes(int sends, int position, int size);
extern const char* const kInsideEarlierWrite;
// The advice after a write that stopped with the device inside its write command.
std::string stoppedInsideWrite(const std::string& message);
std::string writeDiffers(int count, int first, std::uint8_t written, std::uint8_t device);
std::string readBackFailed(const std::string& message);

// The clock.
// The device's weekday numbers, Monday 0 to Sunday 6; empty for any other number.
std::string weekdayName(std::uint8_t weekday);
std::string clockDrift(int seconds);
std::string invalidClock(std::uint8_t weekday, std::uint8_t hour, std::uint8_t minute,
                         std::uint8_t second);

} // namespace programmer::link::words

#pragma once

#include "words/operator_messages.h"

#include <array>
#include <cstddef>

// What became of a device command, as a code: the command layer (src/panel) returns it, every
// face renders it, the tool's exit status and the records' kinds of failure come from it.
namespace programmer::outcomes {

enum class Code {
    Done,         // the command did what it was asked
    NoAnswer,     // the device was silent to the probe
    NoClock,      // no clock came back to a query
    ClockInvalid, // the clock came back holding a time that no clock shows
    ClockNotSet,  // the device did not confirm the clock it was sent
    Differs,      // the device holds other bytes than expected
    NotProven,    // written, read back and found different
    Backup,       // what the device held could not be kept, so it was not written
    PortOpen,     // the port did not open
    Disconnected, // the device or its adapter went away while in use
    PortFailed,   // the port failed while in use
    Interrupted,  // the operator stopped it
    Transfer,     // an exchange that the device did not complete
    Other,
};

// A code's facts, in the order of the codes: the kind of failure as logs and records keep it
// beside the message (codes, not words: they stay when the words change; empty for Done), and
// the few words of a port's or an adapter's line for a failure that names no more (empty: the
// command's own words or the link's message say it).
struct Facts {
    Code code;
    const char* kind;
    const char* line;
};

inline constexpr std::array<Facts, 14> kFacts{{
    {Code::Done, "", ""},
    {Code::NoAnswer, "no-answer", words::kDeviceDidNotAnswer},
    {Code::NoClock, "clock", ""},
    {Code::ClockInvalid, "clock", ""},
    {Code::ClockNotSet, "clock", words::kWrittenClockNotSet},
    {Code::Differs, "not-proven", ""},
    {Code::NotProven, "not-proven", ""},
    {Code::Backup, "backup", words::kNoBackupNotWritten},
    {Code::PortOpen, "port-open", words::kPortFailed},
    {Code::Disconnected, "disconnected", words::kDeviceDisconnected},
    {Code::PortFailed, "port", words::kPortFailed},
    {Code::Interrupted, "interrupted", words::kInterrupted},
    {Code::Transfer, "transfer", words::kExchangeInterrupted},
    {Code::Other, "other", words::kExchangeInterrupted},
}};

constexpr bool inCodeOrder() {
    for (std::size_t k = 0; k < kFacts.size(); ++k)
        if (kFacts[k].code != static_cast<Code>(k))
            return false;
    return true;
}
static_assert(inCodeOrder(), "the facts stand in the order of the codes");

constexpr const Facts& factsOf(Code code) {
    return kFacts[static_cast<std::size_t>(code)];
}

// "no-answer", "disconnected", …: the kind of failure; empty for Done.
constexpr const char* kindOf(Code code) {
    return factsOf(code).kind;
}

// A failure of the port, the link or the device's exchange, which ends the port's work
// whatever the command was.
constexpr bool endsExchange(Code code) {
    return code >= Code::PortOpen;
}

// The port's line for a failure: "устройство не ответило", "ошибка порта", …
constexpr const char* lineOf(Code code) {
    return factsOf(code).line;
}

} // namespace programmer::outcomes

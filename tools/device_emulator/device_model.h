#pragma once

#include "options.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace programmer::emulator {

using Memory = std::array<std::uint8_t, 256>;
using Bytes = std::vector<std::uint8_t>;

// What the device sends in reply to one received byte, and when: `delay` after the usual
// turnaround, with a pause of `pause` before byte `pauseAt` (0: no pause).
struct Answer {
    Bytes bytes;
    std::chrono::milliseconds delay{0};
    std::size_t pauseAt = 0;
    std::chrono::milliseconds pause{0};
};

// The device's side of the protocol, free of any I/O and of time: each received byte yields
// the bytes to answer with.
class DeviceModel {
public:
    DeviceModel(const Options& options, const Memory& memory);

    // Handles one received byte and returns the answer (possibly empty).
    Answer receive(std::uint8_t byte);
    // The line stayed quiet for too long: an unfinished image write is abandoned.
    void abandonTransfer();
    bool inTransfer() const { return m_state == State::ImageWrite; }

    // With --flood: true once a byte was received; from then on the device talks without end
    // and answers nothing else.
    bool flooding() const { return m_flooding; }
    // The next `count` bytes of the endless stream: 0, 1, ..., 255, 0, ...
    Bytes floodBytes(std::size_t count);

    const Memory& memory() const { return m_memory; }
    // Called after the last image byte of a write was accepted.
    std::function<void(const Memory&)> onImageWritten;

private:
    enum class State { Command, ClockPayload, ImageWrite };

    Bytes command(std::uint8_t byte);
    Bytes imageByte(std::uint8_t byte);
    Bytes echo(std::uint8_t byte);
    void shape(Answer& answer, bool readAnswer);

    const Options& m_options;
    Memory m_memory;
    std::array<std::uint8_t, 4> m_clock;
    State m_state = State::Command;
    int m_payloadCount = 0;
    std::array<std::uint8_t, 4> m_payload{};
    int m_position = 0;
    bool m_hasPending = false;
    std::uint8_t m_pending = 0;
    int m_echoesAtPosition = 0;
    bool m_flooding = false;
    bool m_firstAnswerDue = false; // a command began and has not been answered yet
    std::uint8_t m_floodNext = 0;
};

} // namespace programmer::emulator

#include "device_model.h"

#include "link/protocol.h"

namespace programmer::emulator {
namespace {
// The device speaks the protocol of the link's own table.
constexpr std::uint8_t kProbe = link::protocol::kProbe;
constexpr std::uint8_t kClockSet = link::protocol::kClockSet;
constexpr std::uint8_t kClockAck = link::protocol::kClockAck;
constexpr std::uint8_t kClockQuery = link::protocol::kClockQuery;
constexpr std::uint8_t kImageWrite = link::protocol::kImageWrite;
constexpr std::uint8_t kAccept = link::protocol::kAccept;
constexpr std::uint8_t kImageRead = link::protocol::kImageRead;
} // namespace

DeviceModel::DeviceModel(const Options& options, const Memory& memory)
    : m_options(options), m_memory(memory), m_clock(options.clock) {
    for (const auto& [position, value] : m_options.stuck)
        m_memory[std::size_t(position)] = value;
    // Left inside an earlier write: the positions before are stored, nothing is pending.
    if (m_options.startInWrite) {
        m_state = State::ImageWrite;
        m_position = *m_options.startInWrite;
    }
}

Answer DeviceModel::receive(std::uint8_t byte) {
    Bytes answer;
    bool readAnswer = false;
    switch (m_state) {
    case State::Command:
        answer = command(byte);
        readAnswer = byte == kImageRead;
        m_firstAnswerDue = byte == kProbe || byte == kClockSet || byte == kClockQuery ||
                           byte == kImageWrite || byte == kImageRead;
        break;
    case State::ClockPayload:
        m_payload[std::size_t(m_payloadCount++)] = byte;
        if (m_payloadCount == 4) {
            m_clock = m_payload;
            m_state = State::Command;
            answer = {m_options.wrongClockAnswer ? kClockSet : kClockAck};
        }
        break;
    case State::ImageWrite:
        answer = imageByte(byte);
        break;
    }
    if (m_options.flood)
        m_flooding = true;
    if (m_options.silent || m_flooding)
        answer.clear();
    Answer shaped{answer};
    shape(shaped, readAnswer);
    return shaped;
}

// The timing faults: a late first answer, bytes after each answer, a pause inside the image.
void DeviceModel::shape(Answer& answer, bool readAnswer) {
    if (answer.bytes.empty())
        return;
    if (m_firstAnswerDue) {
        answer.delay = std::chrono::milliseconds(m_options.lateMs);
        m_firstAnswerDue = false;
    }
    if (readAnswer && m_options.stallRead &&
        std::size_t(m_options.stallRead->first) < answer.bytes.size()) {
        const auto pause = std::chrono::milliseconds(m_options.stallRead->second);
        if (m_options.stallRead->first == 0) {
            answer.delay += pause; // before the first byte: the answer starts late
        } else {
            answer.pauseAt = std::size_t(m_options.stallRead->first);
            answer.pause = pause;
        }
    }
    const std::uint8_t extra = std::uint8_t(answer.bytes.back() ^ 0x5A); // never an echo
    answer.bytes.insert(answer.bytes.end(), std::size_t(m_options.extraBytes), extra);
}

Bytes DeviceModel::floodBytes(std::size_t count) {
    Bytes bytes(count);
    for (auto& byte : bytes)
        byte = m_floodNext++;
    return bytes;
}

void DeviceModel::abandonTransfer() {
    if (m_state == State::ImageWrite)
        m_state = State::Command;
}

Bytes DeviceModel::command(std::uint8_t byte) {
    switch (byte) {
    case kProbe:
        return {kProbe};
    case kClockSet:
        m_state = State::ClockPayload;
        m_payloadCount = 0;
        return {};
    case kClockQuery:
        return Bytes(m_clock.begin(), m_clock.begin() + (m_options.shortClock ? 3 : 4));
    case kImageWrite:
        m_state = State::ImageWrite;
        m_position = 0;
        m_hasPending = false;
        m_echoesAtPosition = 0;
        return {};
    case kImageRead:
        return Bytes(m_memory.begin(), m_memory.begin() + m_options.readCount.value_or(256));
    default:
        return {};
    }
}

// Position k: a byte is echoed and becomes pending; "N" stores the pending byte (unless the
// position is stuck) and moves on, any other byte replaces it as a resend of the same position.
// A garbled position takes its first byte inverted, as the line corrupted it on the way.
Bytes DeviceModel::imageByte(std::uint8_t byte) {
    if (m_echoesAtPosition == 0 && m_options.garble.count(m_position) > 0)
        byte = std::uint8_t(byte ^ 0xFF);
    if (m_hasPending && byte == kAccept) {
        if (m_options.stuck.count(m_position) == 0)
            m_memory[std::size_t(m_position)] = m_pending;
        m_hasPending = false;
        m_echoesAtPosition = 0;
        if (++m_position == 256) {
            m_state = State::Command;
            if (onImageWritten)
                onImageWritten(m_memory);
        }
        return {};
    }
    m_pending = byte;
    m_hasPending = true;
    return echo(byte);
}

Bytes DeviceModel::echo(std::uint8_t byte) {
    const bool first = m_echoesAtPosition++ == 0;
    const bool wrong = m_options.alwaysWrongEcho.count(m_position) > 0 ||
                       (first && m_options.wrongEcho.count(m_position) > 0);
    const std::uint8_t echoed = wrong ? std::uint8_t(byte ^ 0xFF) : byte;
    if (first && m_options.doubleEcho.count(m_position) > 0)
        return {echoed, echoed};
    return {echoed};
}

} // namespace programmer::emulator

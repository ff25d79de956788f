#include "link/device.h"

#include "link/link.h"
#include "link/protocol.h"

#include <algorithm>
#include <array>

namespace programmer::link {
namespace {

using namespace protocol;

constexpr int kImageSize = int(image::kImageSize);

Bytes oneByte(char byte) {
    return Bytes(1, byte);
}

std::string number(int value) {
    return std::to_string(value);
}

// The device's weekday numbers, Monday 0 to Sunday 6; empty for any other number.
std::string weekdayName(std::uint8_t weekday) {
    static const std::array<const char*, 7> names{"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
    return weekday < names.size() ? names[weekday] : "";
}

void tick(const Progress& progress) {
    if (progress)
        progress();
}

// A device that has echoed at least one image byte is inside its write command and takes
// whatever comes next as the rest of the image: a second write would be stored shifted.
std::string stoppedInsideWrite(const std::string& message) {
    return message + (!message.empty() && message.back() == '.' ? "" : ".") +
           " Устройство осталось в режиме записи и хранит неполную конфигурацию: "
           "перезапустите его (выключите и включите питание), прежде чем записывать снова.";
}

// Every command starts on a quiet line: what is left of an earlier exchange is drained, so
// that it never passes for this command's answer. A device that keeps talking refuses the
// command before any byte of it is sent. `sinceMs` is when the command began (its drains
// share one limit), `floorGuardMs` a quiet longer than the line's pace that it must keep.
void drain(Link& link, double sinceMs = -1, double floorGuardMs = 0) {
    if (!link.purge(floorGuardMs, sinceMs))
        throw TransferError("Устройство передаёт данные без запроса: линия не затихла за " +
                            number(int(link.purgeMs())) + " мс; команда не отправлена.");
}

// An answer of `count` bytes: the first within kFirstByteWait, each further one within
// kByteGapWait of the one before. Fewer bytes when the device stopped for longer.
// What did not come is still owed by the device (Link::owe), given up or interrupted.
Bytes answerOf(Link& link, int count, const Progress& perByte = {}) {
    Bytes answer;
    try {
        while (int(answer.size()) < count) {
            const Bytes byte = link.read(1, answer.empty() ? kFirstByteWait : kByteGapWait);
            if (byte.empty())
                break;
            answer += byte;
            if (perByte)
                perByte();
        }
    } catch (const LinkError&) {
        link.owe(std::size_t(count) - answer.size());
        throw;
    }
    link.owe(std::size_t(count) - answer.size());
    return answer;
}

// An answer is whole only when nothing follows it: bytes that go on were not the answer.
void requireEnd(Link& link, int count) {
    if (!link.answerEnded())
        throw TransferError("Устройство прислало больше " + number(count) + " байт.");
}

enum class Step { InStep, Silent, Unsettled };

// The probe as the step check: "V" twice, the second as soon as the first is answered, each
// answered with one byte, and then a quiet line (see protocol::kStepProbes). A probe goes out
// only on a line where nothing has arrived: a byte already there came before it and answers
// nothing. More bytes are the rest of earlier answers, which the device sends before these:
// they are drained and the probes sent again, and a line that answered more than it was
// asked must then keep the longer quiet that caught it. Only a first probe without an answer
// is the device's silence: a byte that answered it and nothing after was no answer of a
// device.
Step checkStep(Link& link) {
    const double began = link.elapsedMs();
    double floorGuard = 0;
    for (int attempt = 0; attempt < kStepAttempts; ++attempt) {
        drain(link, began, floorGuard);
        int answered = 0;
        bool unasked = false;
        double firstSentAt = 0; // taken before the line was looked at, ahead of the first probe
        while (answered < kStepProbes) {
            const double lookedAt = link.elapsedMs();
            if (!link.takeArrived().empty()) {
                unasked = true;
                break;
            }
            if (answered == 0)
                firstSentAt = lookedAt;
            link.write(oneByte(kProbe));
            if (answerOf(link, 1).empty())
                break;
            ++answered;
        }
        if (answered == 0 && !unasked)
            return Step::Silent;
        // Every byte since the first probe came after firstSentAt, however late the program
        // saw it: whatever sent them spaced them by less than the time since then.
        const auto paceBound = [&] { return quietGuardFor(link.elapsedMs() - firstSentAt, true); };
        if (answered == kStepProbes && link.answerEnded(paceBound())) {
            // The gaps around the probes were the device's turnaround, not its pace: they
            // served the drains of this check and are not kept for the answers to come.
            link.forgetSpacing();
            return Step::InStep;
        }
        if (answered > 0)
            floorGuard = std::max(floorGuard, paceBound());
    }
    return Step::Unsettled;
}

// The step check's outcome: true in step, false for a silent device; a device that keeps
// answering with more bytes is refused.
bool stepChecked(Link& link) {
    switch (checkStep(link)) {
    case Step::InStep:
        return true;
    case Step::Silent:
        return false;
    case Step::Unsettled:
        break;
    }
    throw TransferError("Устройство отвечает на проверку связи лишними байтами " +
                        number(kStepAttempts) + " раза подряд; команда не отправлена.");
}

// A command starts on a quiet line and in step with the device. False when the device does
// not answer the step check: the command's own outcome for a silent device follows. A step
// check ends on a line it found quiet; otherwise the line is drained.
bool beginCommand(Link& link) {
    if (!link.inStep())
        return stepChecked(link);
    drain(link);
    return true;
}

constexpr const char* kNotAnswering = "Устройство не ответило на проверку связи.";

// A device inside an earlier write echoes "W" as an image byte: the write stops at once.
class InsideEarlierWrite : public TransferError {
public:
    InsideEarlierWrite()
        : TransferError("Устройство оставалось в режиме записи после прерванной записи и приняло "
                        "команду записи за байт конфигурации; запись остановлена. Устройство "
                        "хранит неполную конфигурацию: перезапустите его (выключите и включите "
                        "питание), прежде чем записывать снова.") {}
};

// An image write as it goes: `answered` once any echo came, `sent` once the first write went
// out; `slowestEcho` is the longest time from a send to its echo, in ms.
struct WriteState {
    WriteReport& report;
    bool answered = false;
    bool sent = false;
    double slowestEcho = 0;
};

// Sends image byte `position` until the device echoes it unchanged. `lead` (the command or
// the previous byte's "N") goes out in the same write as the first send: the bytes on the
// line are the same, with one system call and one wake-up of the device fewer. An echo
// waiting before the first send, and every wrong echo, put the stream out of step: the line
// is drained until quiet, so that the next byte read is the echo of the next send.
void sendConfirmed(Link& link, int position, char byte, const Bytes& lead, WriteState& state) {
    for (int send = 1; send <= kSendsPerByte; ++send) {
        if (send > 1) {
            ++state.report.resent;
        } else if (!link.takeWaiting().empty()) {
            state.report.unsteady = true;
            drain(link);
        }
        // Taken before the write: an echo cannot come before its byte went out.
        const double sentAt = link.elapsedMs();
        link.write(send == 1 ? lead + byte : oneByte(byte));
        state.sent = true;
        const Bytes echo = link.read(1, kEchoWait);
        state.slowestEcho = std::max(state.slowestEcho, link.elapsedMs() - sentAt);
        if (echo.empty())
            throw TransferError("Устройство не ответило на байт " + number(position) + " из " +
                                number(kImageSize) + ".");
        state.answered = true;
        if (echo[0] == byte)
            return;
        state.report.unsteady = true;
        drain(link);
        // "W" echoed and the first byte's echo behind it: the command went in as image data.
        if (position == 0 && send == 1 && echo[0] == kImageWrite && link.drained() > 0)
            throw InsideEarlierWrite();
    }
    throw TransferError("Устройство " + number(kSendsPerByte) + " раз вернуло неверное эхо байта " +
                        number(position) + " из " + number(kImageSize) + ".");
}

std::string hexByte(std::uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[value >> 4] + digits[value & 0xF];
}

// What a read back that differs from the write says: how many bytes, the first of them, and
// the device's state.
std::string differenceText(const image::Image& written, const image::Image& device) {
    int count = 0;
    int first = -1;
    for (int k = 0; k < kImageSize; ++k) {
        if (written[std::size_t(k)] == device[std::size_t(k)])
            continue;
        ++count;
        if (first < 0)
            first = k;
    }
    const auto at = std::size_t(first);
    return "Запись не подтвердилась: прочитанное из устройства отличается от записанного в " +
           number(count) + " байт(ах), первый — байт " + number(first) + " (записано " +
           hexByte(written[at]) + ", в устройстве " + hexByte(device[at]) +
           "). Конфигурация в устройстве неверна: запишите её снова.";
}

// A read back that did not come whole leaves the write unproven.
std::string readBackFailed(const std::string& message) {
    return "Запись не подтверждена: чтение для проверки не удалось. " + message +
           " Что хранит устройство, неизвестно: перезапустите его (выключите и включите "
           "питание) и запишите снова.";
}

} // namespace

TransferError::TransferError(const std::string& message) : std::runtime_error(message) {}

bool probe(Link& link) {
    // Only one byte and then a quiet line is an answer: a line that keeps sending is not.
    return stepChecked(link);
}

bool setClock(Link& link, const ReadingNow& now) {
    if (!beginCommand(link))
        return false;
    link.write(oneByte(kClockSet));
    // The time is taken after "T" went out, as close as possible to when the device sets it.
    const ClockReading clock = now();
    const char payload[kClockBytes] = {char(clock.weekday), char(clock.hour), char(clock.minute),
                                       char(clock.second)};
    link.write(Bytes(payload, kClockBytes));
    const Bytes answer = answerOf(link, 1);
    if (answer.size() != 1)
        return false;
    requireEnd(link, 1);
    return answer[0] == kClockAck;
}

std::optional<ClockReading> queryClock(Link& link) {
    if (!beginCommand(link))
        return std::nullopt;
    link.write(oneByte(kClockQuery));
    const Bytes answer = answerOf(link, kClockBytes);
    if (int(answer.size()) != kClockBytes)
        return std::nullopt;
    requireEnd(link, kClockBytes);
    const auto at = [&](int i) { return std::uint8_t(answer[std::size_t(i)]); };
    return ClockReading{at(0), at(1), at(2), at(3)};
}

std::string formatClock(const ClockReading& reading) {
    const std::string weekday = weekdayName(reading.weekday);
    return (weekday.empty() ? "" : weekday + ",") + number(reading.hour) + ":" +
           number(reading.minute) + ":" + number(reading.second);
}

std::string formatClockText(const ClockReading& reading) {
    const std::string weekday = weekdayName(reading.weekday);
    const auto two = [](std::uint8_t n) { return (n < 10 ? "0" : "") + number(n); };
    return (weekday.empty() ? "" : weekday + " ") + two(reading.hour) + ":" + two(reading.minute) +
           ":" + two(reading.second);
}

bool isClockValid(const ClockReading& r) {
    return r.weekday <= 6 && r.hour <= 23 && r.minute <= 59 && r.second <= 59;
}

std::string invalidClockText(const ClockReading& r) {
    const auto part = [](const char* name, std::uint8_t value, int largest) {
        return std::string(name) + " " + number(value) +
               (value > largest ? " (не больше " + number(largest) + ")" : "");
    };
    return "часы устройства неверны: " + part("день недели", r.weekday, 6) + ", " +
           part("час", r.hour, 23) + ", " + part("минута", r.minute, 59) + ", " +
           part("секунда", r.second, 59);
}

WriteNotProven::WriteNotProven(const std::string& message, const image::Image& device)
    : TransferError(message), m_device(device) {}

void writeImage(Link& link, const image::Image& image, const Progress& progress,
                WriteReport* report) {
    WriteReport own;
    WriteState state{report ? *report : own};
    state.report = WriteReport{};
    // A byte left over must never pass for the echo of byte 0.
    if (!beginCommand(link))
        throw TransferError(kNotAnswering);
    try {
        Bytes lead = oneByte(kImageWrite);
        for (int position = 0; position < kImageSize; ++position) {
            sendConfirmed(link, position, char(image[std::size_t(position)]), lead, state);
            lead = oneByte(kAccept);
            tick(progress);
        }
        link.write(lead);
        // The last echo was the last byte due: one more means the stream was behind. An echo
        // still due comes within the line's own echo time (twice the slowest, since a
        // stream one echo behind sees each echo early), so the wait is no longer than that.
        if (!link.answerEnded(std::min(link.quietGuard(), 2 * state.slowestEcho + 2)))
            state.report.unsteady = true;
    } catch (const InsideEarlierWrite&) {
        throw;
    } catch (const TransferError& error) {
        if (!state.answered)
            throw;
        throw TransferError(stoppedInsideWrite(error.what()));
    } catch (const LinkError& error) {
        // An interrupt after "W" went out leaves the device inside its write command, though
        // it may not have answered yet.
        const bool begun =
            state.answered || (state.sent && error.kind() == LinkError::Kind::Interrupted);
        if (!begun)
            throw;
        throw LinkError(error.kind(), stoppedInsideWrite(error.what()));
    }
}

void writeProven(Link& link, const image::Image& image, ReadBack readBack, const Progress& progress,
                 WriteReport* report, const std::function<void()>& readBackStarts) {
    WriteReport own;
    WriteReport& seen = report ? *report : own;
    writeImage(link, image, progress, &seen);
    if (readBack == ReadBack::WhenUnsteady && !seen.unsteady)
        return;
    if (readBackStarts)
        readBackStarts();
    image::Image device{};
    try {
        device = readImage(link, progress);
    } catch (const TransferError& error) {
        throw TransferError(readBackFailed(error.what()));
    } catch (const LinkError& error) {
        throw LinkError(error.kind(), readBackFailed(error.what()));
    }
    if (device != image)
        throw WriteNotProven(differenceText(image, device), device);
    seen.readBack = true;
}

image::Image readImage(Link& link, const Progress& progress) {
    if (!beginCommand(link))
        throw TransferError(kNotAnswering);
    link.write(oneByte(kImageRead));
    const Bytes answer = answerOf(link, kImageSize, progress);
    if (answer.empty())
        throw TransferError("Устройство не ответило на команду чтения.");
    if (int(answer.size()) < kImageSize)
        throw TransferError("Получено " + number(int(answer.size())) + " из " + number(kImageSize) +
                            " байт.");
    requireEnd(link, kImageSize);
    image::Image image{};
    std::transform(answer.begin(), answer.end(), image.begin(),
                   [](char byte) { return std::uint8_t(byte); });
    return image;
}

} // namespace programmer::link

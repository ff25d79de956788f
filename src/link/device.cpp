#include "link/device.h"

#include "link/line_discipline.h"
#include "link/link.h"
#include "link/protocol.h"
#include "link/words.h"

#include <algorithm>

namespace programmer::link {
namespace {

using namespace protocol;

constexpr int kImageSize = int(image::kImageSize);

void tick(const Progress& progress) {
    if (progress)
        progress();
}

// A device inside an earlier write echoes "W" as an image byte: the write stops at once.
class InsideEarlierWrite : public TransferError {
public:
    InsideEarlierWrite()
        : TransferError(words::kInsideEarlierWrite) {}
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
            throw TransferError(words::noEcho(position, kImageSize));
        state.answered = true;
        if (echo[0] == byte)
            return;
        state.report.unsteady = true;
        drain(link);
        // "W" echoed and the first byte's echo behind it: the command went in as image data.
        if (position == 0 && send == 1 && echo[0] == kImageWrite && link.drained() > 0)
            throw InsideEarlierWrite();
    }
    throw TransferError(words::wrongEchoes(kSendsPerByte, position, kImageSize));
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
    return words::writeDiffers(count, first, written[at], device[at]);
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

WriteNotProven::WriteNotProven(const std::string& message, const image::Image& device)
    : TransferError(message), m_device(device) {}

void writeImage(Link& link, const image::Image& image, const Progress& progress,
                WriteReport* report) {
    WriteReport own;
    WriteState state{report ? *report : own};
    state.report = WriteReport{};
    // A byte left over must never pass for the echo of byte 0.
    if (!beginCommand(link))
        throw TransferError(words::kNotAnswering);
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
        throw TransferError(words::stoppedInsideWrite(error.what()));
    } catch (const LinkError& error) {
        // An interrupt after "W" went out leaves the device inside its write command, though
        // it may not have answered yet.
        const bool begun =
            state.answered || (state.sent && error.kind() == LinkError::Kind::Interrupted);
        if (!begun)
            throw;
        throw LinkError(error.kind(), words::stoppedInsideWrite(error.what()));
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
        throw TransferError(words::readBackFailed(error.what()));
    } catch (const LinkError& error) {
        throw LinkError(error.kind(), words::readBackFailed(error.what()));
    }
    if (device != image)
        throw WriteNotProven(differenceText(image, device), device);
    seen.readBack = true;
}

image::Image readImage(Link& link, const Progress& progress) {
    if (!beginCommand(link))
        throw TransferError(words::kNotAnswering);
    link.write(oneByte(kImageRead));
    const Bytes answer = answerOf(link, kImageSize, progress);
    if (answer.empty())
        throw TransferError(words::kReadNotAnswered);
    if (int(answer.size()) < kImageSize)
        throw TransferError(words::readShort(int(answer.size()), kImageSize));
    requireEnd(link, kImageSize);
    image::Image image{};
    std::transform(answer.begin(), answer.end(), image.begin(),
                   [](char byte) { return std::uint8_t(byte); });
    return image;
}

} // namespace programmer::link

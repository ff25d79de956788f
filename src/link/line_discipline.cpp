#include "link/line_discipline.h"

#include "link/link.h"
#include "link/protocol.h"
#include "link/words.h"

#include <algorithm>

namespace programmer::link {

using namespace protocol;

namespace {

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
        // saw it: whatever sent them spaced them by less than the time since then. A port that
        // holds bytes unseen may have held the first answer from before the probe, and the
        // next byte after the last: the bound widens by that hold at both ends.
        const auto paceBound = [&] {
            return quietGuardFor(link.elapsedMs() - firstSentAt + 2 * link.heldMs(), true);
        };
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

} // namespace

// Every command starts on a quiet line: what is left of an earlier exchange is drained, so
// that it never passes for this command's answer. A device that keeps talking refuses the
// command before any byte of it is sent. `sinceMs` is when the command began (its drains
// share one limit), `floorGuardMs` a quiet longer than the line's pace that it must keep.
void drain(Link& link, double sinceMs, double floorGuardMs) {
    if (!link.purge(floorGuardMs, sinceMs))
        throw TransferError(words::lineTalks(int(link.purgeMs())));
}

// An answer of `count` bytes: the first within kFirstByteWait, each further one within
// kByteGapWait of the one before. Fewer bytes when the device stopped for longer.
// What did not come is still owed by the device (Link::owe), given up or interrupted.
Bytes answerOf(Link& link, int count, const Progress& perByte) {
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
        throw TransferError(words::answerTooLong(count));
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
    throw TransferError(words::stepUnsettled(kStepAttempts));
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

} // namespace programmer::link

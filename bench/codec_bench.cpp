// Whole-form encode and decode: microseconds per operation. The target is under 2 ms each.

#include "image/codec.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace programmer;

namespace {

using Clock = std::chrono::steady_clock;

// A form with something set on every page, in the frequency mode so that input 1's longest
// path runs, and every alarm enabled so that the time box is read and written.
image::Settings busySettings() {
    image::Settings s;
    s.main.transmitMinutes = "125";
    s.main.stopNoScan = {true, false, true, false};
    s.input1.mode = image::kFrequencyMode;
    s.input1.freqLow = "1500";
    s.input1.events34.fall.reaction.action = 2;
    s.input2.events12.rise.reaction.outputs[2].mode = 4;
    s.input2.events34.fall.time = "$FF";
    s.inputs34[1].actionFall = 3;
    for (image::Alarm& alarm : s.alarms) {
        alarm.enabled = true;
        alarm.time = "07:30";
        alarm.days = {true, false, true, false, true, false, true};
    }
    return s;
}

// Runs `op` in rounds of `perRound` calls and returns the best round's time per call, in µs.
template <class Op> double microsecondsPerCall(Op&& op, int rounds, int perRound) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < perRound; ++i)
            op();
        const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
        best = std::min(best, elapsed.count() / perRound);
    }
    return best;
}

} // namespace

int main() {
    constexpr int kRounds = 5;
    constexpr int kPerRound = 20000;
    const image::Settings settings = busySettings();
    const image::Image image = image::encode(settings);

    unsigned checksum = 0; // keeps the results alive
    const double encodeUs =
        microsecondsPerCall([&] { checksum += image::encode(settings)[7]; }, kRounds, kPerRound);
    image::Settings target = settings;
    const double decodeUs = microsecondsPerCall(
        [&] {
            image::decode(image, target);
            checksum += static_cast<unsigned>(target.input1.freqLow.size());
        },
        kRounds, kPerRound);

    std::printf("codec_bench: %d rounds of %d calls, best round\n", kRounds, kPerRound);
    std::printf("  encode: %8.3f us per whole form (target < 2000 us)\n", encodeUs);
    std::printf("  decode: %8.3f us per whole form (target < 2000 us)\n", decodeUs);
    std::printf("  (checksum %u)\n", checksum);
    return encodeUs < 2000 && decodeUs < 2000 ? 0 : 1;
}

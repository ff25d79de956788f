// What the device will hold: the cost of judging a whole form (the window does it after each
// change of an edit box) and the one-off cost of the first value that does not fit (the
// scales of every box are found by running the codec).

#include "image/held_value.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace programmer;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main() {
    image::Settings settings;
    settings.input1.events12.fall.time = "30000";
    settings.main.transmitMinutes = "62";
    settings.alarms[0].enabled = true;
    settings.alarms[0].time = "25:99";

    const Clock::time_point first = Clock::now();
    std::size_t found = image::unheldValues(settings).size();
    const double firstMs = millisecondsSince(first);

    constexpr int kRounds = 5, kPerRound = 200;
    double bestMs = 1e300;
    for (int r = 0; r < kRounds; ++r) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kPerRound; ++i)
            found += image::unheldValues(settings).size();
        bestMs = std::min(bestMs, millisecondsSince(start) / kPerRound);
    }
    std::printf("first form with values that do not fit (finds the scales): %.1f ms\n", firstMs);
    std::printf("judging a whole form: %.3f ms per form (%zu)\n", bestMs, found % 7);
    return 0;
}

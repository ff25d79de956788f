#pragma once

// What the benchmarks share: the line time of the device's transfers at 9600 baud, the image
// they move, emulators that must start, and the median and best of repeated runs.

#include "emulator_process.h"
#include "image/image.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench {

inline constexpr double kByteTimeMs = 1.0417; // 10 bits at 9600 baud
// An image write: "W", then each image byte, its echo and its "N".
inline constexpr int kWriteLineBytes = 1 + 3 * int(programmer::image::kImageSize);
// An image read: the 256 bytes that answer "R".
inline constexpr int kReadLineBytes = int(programmer::image::kImageSize);
inline constexpr double kWriteLineMs = kWriteLineBytes * kByteTimeMs;
inline constexpr double kReadLineMs = kReadLineBytes * kByteTimeMs;

// An image with no two neighbouring bytes alike, unlike the emulator's empty memory.
inline programmer::image::Image sampleImage() {
    programmer::image::Image image{};
    for (std::size_t k = 0; k < image.size(); ++k)
        image[k] = std::uint8_t(k * 37 + 11);
    return image;
}

inline QByteArray bytesOf(const programmer::image::Image& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// A running emulator with `options` (and `memory`); a benchmark without its device ends at once.
inline std::unique_ptr<EmulatorProcess> startEmulator(const QStringList& options,
                                                      const QByteArray& memory = {}) {
    auto emulator = std::make_unique<EmulatorProcess>(options, memory);
    if (!emulator->isReady()) {
        std::fprintf(stderr, "emulator: %s\n", qPrintable(emulator->errorString()));
        std::exit(1);
    }
    return emulator;
}

struct Spread {
    double median = 0;
    double best = 0;
    double worst = 0;
};

inline Spread spreadOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

} // namespace bench

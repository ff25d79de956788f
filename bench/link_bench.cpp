// Image transfer times against the device emulator: paced at 9600 baud as a ratio to the
// time the bytes need on the line, and unpaced as the time the link adds per image byte.

#include "emulator_process.h"
#include "link/device.h"
#include "link/serial_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace programmer;

namespace {

constexpr double kByteTimeMs = 1.0417;   // 10 bits at 9600 baud
constexpr int kWriteLineBytes = 3 * 256; // byte, echo and "N" per image byte
constexpr int kReadLineBytes = 256;

image::Image sampleImage() {
    image::Image image{};
    for (std::size_t k = 0; k < image.size(); ++k)
        image[k] = std::uint8_t(k * 37 + 11);
    return image;
}

// Mean time of `runs` calls, in ms.
double meanMs(int runs, const std::function<void()>& transfer) {
    QElapsedTimer timer;
    timer.start();
    for (int run = 0; run < runs; ++run)
        transfer();
    return double(timer.nsecsElapsed()) / 1e6 / runs;
}

struct Times {
    double writeMs = 0;
    double readMs = 0;
};

Times measure(const QStringList& options, int runs) {
    EmulatorProcess emulator(options);
    if (!emulator.isReady()) {
        std::fprintf(stderr, "emulator: %s\n", qPrintable(emulator.errorString()));
        std::exit(1);
    }
    link::SerialLink serial;
    serial.setPortName(emulator.portName());
    serial.open();
    const image::Image image = sampleImage();
    link::writeImage(serial, image); // warm-up, and the memory that the reads fetch
    Times times;
    times.writeMs = meanMs(runs, [&] { link::writeImage(serial, image); });
    times.readMs = meanMs(runs, [&] {
        if (link::readImage(serial) != image)
            std::fprintf(stderr, "read back a different image\n");
    });
    return times;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const Times paced = measure({QStringLiteral("--pace")}, 3);
        const double writeLineMs = kWriteLineBytes * kByteTimeMs;
        const double readLineMs = kReadLineBytes * kByteTimeMs;
        std::printf("paced at 9600 baud (target: within 1.05 x line time)\n");
        std::printf("  image write %8.1f ms = %.3f x line time (%.1f ms)\n", paced.writeMs,
                    paced.writeMs / writeLineMs, writeLineMs);
        std::printf("  image read  %8.1f ms = %.3f x line time (%.1f ms)\n", paced.readMs,
                    paced.readMs / readLineMs, readLineMs);

        const Times unpaced = measure({}, 20);
        std::printf("unpaced (target: under 0.1 ms per image byte)\n");
        std::printf("  image write %8.3f ms per image byte (%.1f ms in all)\n",
                    unpaced.writeMs / 256, unpaced.writeMs);
        std::printf("  image read  %8.3f ms per image byte (%.1f ms in all)\n",
                    unpaced.readMs / 256, unpaced.readMs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "link_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

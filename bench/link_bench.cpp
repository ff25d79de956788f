// Image transfer times against the device emulator through the link layer. Paced at 9600
// baud, as a ratio to the time the bytes need on the line: on a directly attached line and
// through a USB serial adapter whose latency timer holds the device's answers (1 ms with the
// driver's low latency granted, 16 ms without). Unpaced, as the time the link adds per byte.
// Every command first waits for a quiet line and every read checks that nothing follows its
// answer (protocol::kQuietGuard): a write pays the guard once before "W", a read once after
// its last byte (the next command's wait has then passed already). The link stays in step
// with the device from one transfer to the next, so no probe goes before them.

#include "bench_support.h"
#include "link/device.h"
#include "link/protocol.h"
#include "link/serial_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace programmer;

namespace {

// The time of each of `runs` calls, in ms.
std::vector<double> timesMs(int runs, const std::function<void()>& transfer) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        transfer();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

struct Times {
    bench::Spread write;
    bench::Spread read;
};

Times measure(const QStringList& options, int runs) {
    const auto emulator = bench::startEmulator(options);
    link::SerialLink serial;
    serial.setPortName(emulator->portName());
    serial.open();
    const image::Image image = bench::sampleImage();
    link::writeImage(serial, image); // warm-up, and the memory that the reads fetch
    Times times;
    times.write = bench::spreadOf(timesMs(runs, [&] { link::writeImage(serial, image); }));
    times.read = bench::spreadOf(timesMs(runs, [&] {
        if (link::readImage(serial) != image) {
            std::fprintf(stderr, "read back a different image\n");
            std::exit(1);
        }
    }));
    return times;
}

struct PacedLine {
    const char* name;
    QStringList options;
};

void printRatio(const char* what, const bench::Spread& times, double lineMs) {
    std::printf("  %-12s median %7.1f ms = %.3f x line, best %.3f x (line %.1f ms)\n", what,
                times.median, times.median / lineMs, times.best / lineMs, lineMs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString pace = QStringLiteral("--pace");
    const QString latency = QStringLiteral("--latency");
    const std::vector<PacedLine> lines{
        {"direct line", {pace}},
        {"adapter, 1 ms latency timer (low latency granted)", {pace, latency, QStringLiteral("1")}},
        {"adapter, 16 ms latency timer (the default)", {pace, latency, QStringLiteral("16")}},
    };
    try {
        std::printf("paced at 9600 baud (targets on the direct line: write within 1.04 x, read "
                    "within 1.05 x line time; quiet-line guard %d ms)\n",
                    link::protocol::kQuietGuard);
        for (const PacedLine& line : lines) {
            const Times paced = measure(line.options, 5);
            std::printf("%s\n", line.name);
            printRatio("image write", paced.write, bench::kWriteLineMs);
            printRatio("image read", paced.read, bench::kReadLineMs);
        }

        const Times unpaced = measure({}, 20);
        std::printf("unpaced (target: under 0.1 ms per image byte)\n");
        std::printf("  image write %8.3f ms per image byte (median %.1f ms in all)\n",
                    unpaced.write.median / 256, unpaced.write.median);
        std::printf("  image read  %8.3f ms per image byte (median %.1f ms in all)\n",
                    unpaced.read.median / 256, unpaced.read.median);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "link_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

// programmer-cli as a user runs it: one whole process per image write, its start-up and exit
// included, against emulators paced at 9600 baud. One port, as a ratio to the time the write
// needs on the line; eight ports in one call, as a ratio to one port. Each run writes fresh
// emulators, whose memory must then hold the image. The start-up alone and the link's own
// write show where the time of one port goes.

#include "bench_support.h"
#include "link/device.h"
#include "link/serial_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace programmer;

namespace {

constexpr int kRuns = 5;
constexpr int kManyPorts = 8;
constexpr double kOneTarget = 1.10;  // x line time
constexpr double kManyTarget = 1.15; // x one port
constexpr int kCliTimeoutMs = 30'000;

const QString kPace = QStringLiteral("--pace");

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "cli_bench: %s\n", what);
    std::exit(1);
}

// Runs programmer-cli with `arguments` to its end and returns its time in ms, from the start
// of the process to its exit; a run that fails ends the benchmark.
double runCli(const QStringList& arguments) {
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral(PROGRAMMER_CLI_PATH), arguments);
    if (!cli.waitForFinished(kCliTimeoutMs))
        fail("programmer-cli did not finish");
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        fail("programmer-cli failed");
    return ms;
}

// One `programmer-cli write FILE --port P1 ... --quiet` call on `ports` fresh paced
// emulators; its time in ms.
double writeThroughCli(const QString& file, int ports) {
    std::vector<std::unique_ptr<EmulatorProcess>> emulators;
    QStringList arguments{QStringLiteral("write"), file, QStringLiteral("--quiet")};
    for (int k = 0; k < ports; ++k) {
        emulators.push_back(bench::startEmulator({kPace}));
        arguments << QStringLiteral("--port") << emulators.back()->portName();
    }
    const double ms = runCli(arguments);
    const QByteArray expected = bench::bytesOf(bench::sampleImage());
    for (const auto& emulator : emulators)
        if (!emulator->waitForMemory(expected))
            fail("an emulator's memory does not hold the image");
    return ms;
}

// The link's own part of one port, in process: open, image write, close.
double writeThroughLink() {
    const auto emulator = bench::startEmulator({kPace});
    QElapsedTimer timer;
    timer.start();
    link::SerialLink serial;
    serial.setPortName(emulator->portName());
    serial.open();
    link::writeImage(serial, bench::sampleImage());
    serial.close();
    return double(timer.nsecsElapsed()) / 1e6;
}

template <typename Run> bench::Spread repeat(const Run& run) {
    std::vector<double> times;
    for (int k = 0; k < kRuns; ++k)
        times.push_back(run());
    return bench::spreadOf(times);
}

void printLine(const char* what, const bench::Spread& times, double base, const char* unit) {
    std::printf("  %-34s median %7.1f ms = %.3f x %s, best %.3f x, worst %.3f x\n", what,
                times.median, times.median / base, unit, times.best / base, times.worst / base);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("image.cff"));
    QFile out(file);
    const QByteArray image = bench::bytesOf(bench::sampleImage());
    if (!dir.isValid() || !out.open(QIODevice::WriteOnly) || out.write(image) != image.size())
        fail("cannot write the image file");
    out.close();

    try {
        std::printf("programmer-cli write, paced at 9600 baud, %d runs each (line time %.1f ms)\n",
                    kRuns, bench::kWriteLineMs);
        const bench::Spread one = repeat([&] { return writeThroughCli(file, 1); });
        printLine("one port (target 1.10 x line)", one, bench::kWriteLineMs, "line");
        const bench::Spread many = repeat([&] { return writeThroughCli(file, kManyPorts); });
        printLine("eight ports (target 1.15 x one)", many, one.median, "one ");
        printLine("eight ports", many, bench::kWriteLineMs, "line");

        std::printf("where one port's time goes\n");
        const bench::Spread start = repeat([] { return runCli({QStringLiteral("--version")}); });
        printLine("process start and exit (--version)", start, bench::kWriteLineMs, "line");
        const bench::Spread link = repeat(writeThroughLink);
        printLine("link: open, image write, close", link, bench::kWriteLineMs, "line");
        // What is left: arguments, the image file, the port's thread; and run-to-run noise.
        std::printf("  %-34s median %7.1f ms\n", "the rest (one port - both above)",
                    one.median - start.median - link.median);

        const bool met = one.median <= kOneTarget * bench::kWriteLineMs &&
                         many.median <= kManyTarget * one.median;
        std::printf("targets %s\n", met ? "met" : "missed");
        return met ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cli_bench: %s\n", error.what());
        return 1;
    }
}

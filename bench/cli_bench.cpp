// programmer-cli as a user runs it: one whole process per command, its start-up and exit
// included, against emulators paced at 9600 baud. A write to one port, as a ratio to the time
// the write needs on the line; eight ports in one call, as a ratio to one port. Each run
// writes fresh emulators, whose memory must then hold the image. A read of one port, as a
// ratio to its line time, and a probe, in ms. The start-up alone, the open alone and the
// trace of one write show where the time of one port goes.

#include "bench_support.h"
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
constexpr double kOneTarget = 1.06;    // x line time
constexpr double kManyTarget = 1.15;   // x one port
constexpr double kReadTarget = 1.15;   // x line time
constexpr double kProvenTarget = 1.50; // a write with one byte sent again, read back: x line
constexpr double kProbeTargetMs = 40;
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
// emulators started with `faults`; its time in ms.
double writeThroughCli(const QString& file, int ports, const QStringList& faults = {}) {
    std::vector<std::unique_ptr<EmulatorProcess>> emulators;
    QStringList arguments{QStringLiteral("write"), file, QStringLiteral("--quiet")};
    for (int k = 0; k < ports; ++k) {
        emulators.push_back(bench::startEmulator(QStringList{kPace} + faults));
        arguments << QStringLiteral("--port") << emulators.back()->portName();
    }
    const double ms = runCli(arguments);
    const QByteArray expected = bench::bytesOf(bench::sampleImage());
    for (const auto& emulator : emulators)
        if (!emulator->waitForMemory(expected))
            fail("an emulator's memory does not hold the image");
    return ms;
}

// One `programmer-cli read --port P -o FILE --quiet` call on a fresh paced emulator that holds
// the sample image; its time in ms. The file must then hold the image.
double readThroughCli(const QString& output) {
    const QByteArray expected = bench::bytesOf(bench::sampleImage());
    const auto emulator = bench::startEmulator({kPace}, expected);
    QFile::remove(output);
    const double ms =
        runCli({QStringLiteral("read"), QStringLiteral("--port"), emulator->portName(),
                QStringLiteral("-o"), output, QStringLiteral("--quiet")});
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != expected)
        fail("the file read does not hold the emulator's memory");
    return ms;
}

// One `programmer-cli probe --port P` call on a fresh paced emulator; its time in ms.
double probeThroughCli() {
    const auto emulator = bench::startEmulator({kPace});
    return runCli({QStringLiteral("probe"), QStringLiteral("--port"), emulator->portName()});
}

// The port's open alone, in process: QSerialPort takes a lock file first.
double openPort() {
    const auto emulator = bench::startEmulator({kPace});
    QElapsedTimer timer;
    timer.start();
    link::SerialLink serial;
    serial.setPortName(emulator->portName());
    serial.open();
    return double(timer.nsecsElapsed()) / 1e6;
}

// One port's write as its trace shows it. The trace's clock starts once the port is open;
// each exchange is a write ("W" or "N" with the next image byte) and the echo that answers
// it, three bytes on the line.
struct TraceProfile {
    double totalMs = 0;     // the whole process
    double openToEndMs = 0; // the port open to the last "N" sent
    double firstExchangeMs = 0;
    bench::Spread exchange;
    double excessMs = 0;     // all exchanges over their line time
    int stalls = 0;          // exchanges more than 1 ms over their line time
    double stallMs = 0;      // what those were over
    double turnaroundMs = 0; // from each echo to the next write, all summed
};

TraceProfile profileOnePort(const QString& file, const QString& tracePath) {
    const auto emulator = bench::startEmulator({kPace});
    TraceProfile profile;
    profile.totalMs =
        runCli({QStringLiteral("write"), file, QStringLiteral("--quiet"), QStringLiteral("--port"),
                emulator->portName(), QStringLiteral("--trace"), tracePath});
    QFile trace(tracePath);
    if (!trace.open(QIODevice::ReadOnly))
        fail("no trace of the write");
    constexpr double kExchangeLineMs = 3 * bench::kByteTimeMs;
    std::vector<double> exchanges;
    double sentAt = -1;
    double echoAt = -1;
    for (const QByteArray& line : trace.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const double ms = fields[0].toDouble();
        if (fields[1] == ">") {
            if (echoAt >= 0)
                profile.turnaroundMs += ms - echoAt;
            sentAt = ms;
            profile.openToEndMs = ms;
        } else if (fields[1] == "<" && sentAt >= 0) {
            exchanges.push_back(ms - sentAt);
            echoAt = ms;
        }
    }
    if (exchanges.empty())
        fail("the trace holds no exchange");
    profile.firstExchangeMs = exchanges.front();
    for (const double ms : exchanges) {
        profile.excessMs += ms - kExchangeLineMs;
        if (ms > kExchangeLineMs + 1) {
            ++profile.stalls;
            profile.stallMs += ms - kExchangeLineMs;
        }
    }
    profile.exchange = bench::spreadOf(exchanges);
    return profile;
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
        printLine("one port (target 1.06 x line)", one, bench::kWriteLineMs, "line");
        const bench::Spread many = repeat([&] { return writeThroughCli(file, kManyPorts); });
        printLine("eight ports (target 1.15 x one)", many, one.median, "one ");
        printLine("eight ports", many, bench::kWriteLineMs, "line");
        const QString readFile = dir.filePath(QStringLiteral("read.cff"));
        const bench::Spread read = repeat([&] { return readThroughCli(readFile); });
        printLine("read, one port (target 1.15 x line)", read, bench::kReadLineMs, "line");
        // The first echo of byte 100 wrong: the byte goes again, and the write is read back.
        const bench::Spread proven = repeat([&] {
            return writeThroughCli(file, 1,
                                   {QStringLiteral("--wrong-echo"), QStringLiteral("100")});
        });
        printLine("one resend, read back (target 1.50)", proven, bench::kWriteLineMs, "line");
        const bench::Spread probe = repeat(probeThroughCli);
        std::printf("  %-34s median %7.1f ms, best %.1f ms, worst %.1f ms\n",
                    "probe (target 40 ms)", probe.median, probe.best, probe.worst);

        std::printf("where one port's time goes\n");
        const bench::Spread start = repeat([] { return runCli({QStringLiteral("--version")}); });
        std::printf("  process start and exit (--version)  median %6.1f ms, best %6.1f ms\n",
                    start.median, start.best);
        const bench::Spread open = repeat(openPort);
        std::printf("  port open, in process               median %6.1f ms, best %6.1f ms\n",
                    open.median, open.best);
        const TraceProfile trace = profileOnePort(file, dir.filePath(QStringLiteral("trace.log")));
        std::printf("  one traced write: %.1f ms in all, %.1f ms from the open to the last "
                    "\"N\"\n",
                    trace.totalMs, trace.openToEndMs);
        std::printf("  first exchange (\"W\" and byte 0 to its echo) %.2f ms\n",
                    trace.firstExchangeMs);
        std::printf("  each exchange: median %.3f ms, best %.3f, worst %.3f (line %.3f ms)\n",
                    trace.exchange.median, trace.exchange.best, trace.exchange.worst,
                    3 * bench::kByteTimeMs);
        std::printf("  over the line time: %.1f ms in all; %d stalls over 1 ms took %.1f ms of "
                    "it\n",
                    trace.excessMs, trace.stalls, trace.stallMs);
        std::printf("  the link's own turnaround, echo to next write: %.1f ms in all\n",
                    trace.turnaroundMs);

        const bool met = one.median <= kOneTarget * bench::kWriteLineMs &&
                         many.median <= kManyTarget * one.median &&
                         read.median <= kReadTarget * bench::kReadLineMs &&
                         proven.median <= kProvenTarget * bench::kWriteLineMs &&
                         probe.median <= kProbeTargetMs;
        std::printf("targets %s\n", met ? "met" : "missed");
        return met ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cli_bench: %s\n", error.what());
        return 1;
    }
}

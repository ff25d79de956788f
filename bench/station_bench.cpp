// The production station as a line runs it: `programmer-cli station` watching a folder into
// which links to paced emulators (9600 baud) appear all at once, as adapters do on a hub
// that is switched on. The time from the first link to the last device's line on stdout,
// for one device alone and for eight and thirty-two at once, as a ratio to one alone; and
// the processor time the station spends per device (its whole process, less the same
// station that wrote nothing); and eight devices with the station's live lines on a terminal
// against the same through a pipe.

#include "bench_support.h"
#include "station_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <cstdio>

namespace {

constexpr int kRuns = 5;
// x one device alone, every device read back: eight at once, and thirty-two
constexpr double kEightTarget = 1.05;
constexpr double kManyTarget = 1.15;
// x the same station through a pipe: its live lines on an 80-column terminal
constexpr double kTerminalTarget = 1.01;
const QString kPace = QStringLiteral("--pace");

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "station_bench: %s\n", what);
    std::exit(1);
}

// Processor time, user and system, of the children reaped so far, in ms.
double childrenCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Run {
    double ms = 0;             // first link to the last device's line
    double cpuMs = 0;          // the station's whole process
    double emulatorsCpuMs = 0; // the emulators' whole processes
};

// One station on a fresh folder and `devices` fresh paced emulators whose links appear at
// once; the station is ended with a Ctrl-C when all are written.
Run stationRun(const QString& image, int devices, bool terminal = false) {
    QTemporaryDir dir;
    Run run;
    const double cpuAtStart = childrenCpuMs();
    std::vector<std::unique_ptr<EmulatorProcess>> emulators;
    for (int k = 0; k < devices; ++k)
        emulators.push_back(bench::startEmulator({kPace}));
    const QString watch = dir.filePath(QStringLiteral("by-id"));
    if (!QDir().mkpath(watch))
        fail("cannot make the watch folder");
    const double cpuBefore = childrenCpuMs();
    {
        const QStringList arguments{image, QStringLiteral("--watch"), watch,
                                    QStringLiteral("--log"),
                                    dir.filePath(QStringLiteral("log.jsonl"))};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TERM"), QStringLiteral("xterm"));
        env.remove(QStringLiteral("NO_COLOR"));
        StationProcess station =
            terminal ? StationProcess(QStringLiteral(PROGRAMMER_CLI_PATH), arguments, 80, env)
                     : StationProcess(QStringLiteral(PROGRAMMER_CLI_PATH), arguments);
        if (!station.waitUntilWatching())
            fail("the station did not start");
        QElapsedTimer timer;
        timer.start();
        for (int k = 0; k < devices; ++k)
            if (!QFile::link(emulators[std::size_t(k)]->portName(),
                             QDir(watch).filePath(QStringLiteral("adapter-%1").arg(k))))
                fail("cannot make a link");
        if (!station.waitForLines(devices, 60'000))
            fail("the station did not write every device");
        run.ms = double(timer.nsecsElapsed()) / 1e6;
        for (const QString& line : station.lines())
            if (line.contains(QStringLiteral("сбой")))
                fail(qPrintable(line));
        station.interrupt();
        if (station.waitForExit() != 0)
            fail("the station did not end well");
    }
    run.cpuMs = childrenCpuMs() - cpuBefore;
    const QByteArray expected = bench::bytesOf(bench::sampleImage());
    for (const auto& emulator : emulators)
        if (!emulator->waitForMemory(expected))
            fail("an emulator's memory does not hold the image");
    const double cpuAfterStation = childrenCpuMs();
    emulators.clear();
    run.emulatorsCpuMs = childrenCpuMs() - cpuAfterStation + (cpuBefore - cpuAtStart);
    return run;
}

struct Figures {
    bench::Spread ms;
    double cpuMs = 0;          // median
    double emulatorsCpuMs = 0; // median
};

Figures repeat(const QString& image, int devices, int runs, bool terminal = false) {
    std::vector<double> times, cpu, emulatorsCpu;
    for (int k = 0; k < runs; ++k) {
        const Run run = stationRun(image, devices, terminal);
        times.push_back(run.ms);
        cpu.push_back(run.cpuMs);
        emulatorsCpu.push_back(run.emulatorsCpuMs);
    }
    return {bench::spreadOf(times), bench::spreadOf(cpu).median,
            bench::spreadOf(emulatorsCpu).median};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("image.cff"));
    QFile out(image);
    const QByteArray bytes = bench::bytesOf(bench::sampleImage());
    if (!dir.isValid() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        fail("cannot write the image file");
    out.close();

    try {
        std::printf("programmer-cli station, paced emulators at 9600 baud, --log, %d runs each "
                    "(write line time %.1f ms)\n",
                    kRuns, bench::kWriteLineMs);
        const Figures idle = repeat(image, 0, kRuns);
        const Figures one = repeat(image, 1, kRuns);
        std::printf("  %-26s median %7.1f ms = %.3f x line, best %.1f ms, worst %.1f ms\n",
                    "one device alone", one.ms.median, one.ms.median / bench::kWriteLineMs,
                    one.ms.best, one.ms.worst);
        bool met = true;
        for (const int devices : {8, 32}) {
            const Figures many = repeat(image, devices, kRuns);
            const double ratio = many.ms.median / one.ms.median;
            const double target = devices == 8 ? kEightTarget : kManyTarget;
            met = met && ratio <= target;
            std::printf("  %2d devices at once         median %7.1f ms = %.3f x one (target "
                        "%.2f), best %.3f x, worst %.3f x\n",
                        devices, many.ms.median, ratio, target, many.ms.best / one.ms.median,
                        many.ms.worst / one.ms.median);
            std::printf("  %2d devices: station CPU %.1f ms in all, %.2f ms per device; the "
                        "emulators' %.1f ms per device\n",
                        devices, many.cpuMs, (many.cpuMs - idle.cpuMs) / devices,
                        many.emulatorsCpuMs / devices);
            // What the processors must do for the run, spread over all of them at best.
            const double floorMs =
                (many.cpuMs + many.emulatorsCpuMs) / double(QThread::idealThreadCount());
            std::printf("  %2d devices: station and emulators need %.0f ms of processor time, "
                        "at least %.0f ms on %d processors\n",
                        devices, many.cpuMs + many.emulatorsCpuMs, floorMs,
                        QThread::idealThreadCount());
        }
        {
            // Alternated, so that a drift of the machine's speed falls on both alike.
            std::vector<double> piped, shown;
            for (int k = 0; k < kRuns; ++k) {
                piped.push_back(stationRun(image, 8).ms);
                shown.push_back(stationRun(image, 8, true).ms);
            }
            const double ratio = bench::spreadOf(shown).median / bench::spreadOf(piped).median;
            met = met && ratio <= kTerminalTarget;
            std::printf("   8 devices, live lines on a terminal: median %.1f ms = %.3f x through "
                        "a pipe (%.1f ms; target %.2f)\n",
                        bench::spreadOf(shown).median, ratio, bench::spreadOf(piped).median,
                        kTerminalTarget);
        }
        std::printf("  one device: station CPU %.1f ms in all, %.2f ms for the device; a station "
                    "that writes nothing: %.1f ms\n",
                    one.cpuMs, one.cpuMs - idle.cpuMs, idle.cpuMs);
        std::printf("targets %s\n", met ? "met" : "missed");
        return met ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "station_bench: %s\n", error.what());
        return 1;
    }
}

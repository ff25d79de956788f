// The configuration sheet of a full configuration (every event acting, every output making
// pulses, every alarm on every day: the sheet flows onto a second page) written as a PDF by
// a whole programmer-cli process, its start-up and exit included. For scale, the process
// start alone (--version) and the sheet's part of it.

#include "bench_support.h"

#include "image/codec.h"
#include "image/controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <variant>

using namespace programmer;

namespace {

constexpr int kRuns = 15;
constexpr double kTargetMs = 200;
constexpr int kCliTimeoutMs = 30'000;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "sheet_bench: %s\n", what);
    std::exit(1);
}

image::Settings fullSettings() {
    image::Settings settings;
    settings.input1.enableFall34 = settings.input1.enableRise34 = true;
    settings.input2.enableFall34 = settings.input2.enableRise34 = true;
    for (image::ControlRef& control : image::controlsOf(settings)) {
        const bool modeList =
            control.name.find("_mode_") != std::string::npos || control.name.ends_with("_mode");
        if (modeList && control.name != "Port1_mode")
            *std::get<int*>(control.value) = 4; // "Формировать импульсы"
    }
    for (image::SimpleInput& input : settings.inputs34)
        input.actionFall = input.actionRise = 1;
    for (std::size_t k = 0; k < settings.alarms.size(); ++k) {
        settings.alarms[k].enabled = true;
        settings.alarms[k].time = std::to_string(10 + k) + ":00";
        settings.alarms[k].days.fill(true);
    }
    return settings;
}

// One programmer-cli run to its end; its time in ms from the start of the process to its exit.
double runCli(const QStringList& arguments) {
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.setStandardErrorFile(QProcess::nullDevice());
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

template <class F> bench::Spread repeat(F run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(run());
    return bench::spreadOf(times);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("full.cff"));
    const QString pdf = dir.filePath(QStringLiteral("full.pdf"));
    QFile file(source);
    const QByteArray image = bench::bytesOf(image::encode(fullSettings()));
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        fail("cannot write the configuration file");
    file.close();

    runCli({QStringLiteral("sheet"), source, QStringLiteral("-o"), pdf}); // warms the caches
    const bench::Spread sheet = repeat([&] {
        return runCli({QStringLiteral("sheet"), source, QStringLiteral("-o"), pdf});
    });
    const bench::Spread start = repeat([] { return runCli({QStringLiteral("--version")}); });
    if (QFile(pdf).size() == 0)
        fail("no PDF written");

    std::printf("sheet_bench: programmer-cli sheet FULL.cff -o FULL.pdf, %d runs\n", kRuns);
    std::printf(
        "  whole process: median %6.1f ms, best %6.1f ms, worst %6.1f ms (target %.0f ms)\n",
        sheet.median, sheet.best, sheet.worst, kTargetMs);
    std::printf("  process start and exit alone (--version): median %6.1f ms\n", start.median);
    std::printf("  PDF of %lld bytes\n", static_cast<long long>(QFile(pdf).size()));
    const bool met = sheet.median <= kTargetMs;
    std::printf("target %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}

// The window's click-to-"Готово" of an image write against the paced emulator, as a ratio to
// the time the bytes need on the line, beside the link layer's own write for comparison. The
// window's link works on a thread of its own; the progress bar is painted on the window's
// thread meanwhile. Runs offscreen; the window is shown, so that its paints are real.

#include "bench_support.h"

#include "app/main_window.h"
#include "app/ui_seams.h"
#include "link/device.h"
#include "link/serial_link.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>

using namespace programmer;

namespace {

// Answers nothing: the completion message returns at once, so that the click ends with it.
class SilentSeams : public app::UiSeams {
public:
    QString saveFileName(QWidget*) override { return {}; }
    QString openFileName(QWidget*) override { return {}; }
    void showDone(QWidget*) override { ++done; }
    void showError(QWidget*, const QString& message) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
        std::exit(1);
    }
    int done = 0;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    constexpr int kRuns = 7;
    const auto emulator = bench::startEmulator({QStringLiteral("--pace")});

    std::vector<double> linkTimes;
    {
        link::SerialLink serial;
        serial.setPortName(emulator->portName());
        serial.open();
        const image::Image image = bench::sampleImage();
        for (int run = 0; run <= kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            link::writeImage(serial, image);
            if (run > 0) // the first run warms up
                linkTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }

    SilentSeams seams;
    app::ShellOptions options;
    options.extraPorts = {emulator->portName()};
    options.seams = &seams;
    app::MainWindow window(options);
    window.show();
    QApplication::processEvents();
    window.findChild<QPushButton*>(QStringLiteral("Connect"))->click();
    auto* write = window.findChild<QPushButton*>(QStringLiteral("Write"));
    std::vector<double> windowTimes;
    for (int run = 0; run <= kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        write->click();
        if (run > 0)
            windowTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    if (seams.done != kRuns + 1) {
        std::fprintf(stderr, "the writes did not all complete\n");
        return 1;
    }

    const bench::Spread link = bench::spreadOf(linkTimes);
    const bench::Spread shown = bench::spreadOf(windowTimes);
    std::printf("line time of a write: %.0f ms\n", bench::kWriteLineMs);
    std::printf("link write:       median %.0f ms (%.3f x line), best %.0f ms\n", link.median,
                link.median / bench::kWriteLineMs, link.best);
    std::printf("window, click to \"Готово\": median %.0f ms (%.3f x line), best %.0f ms\n",
                shown.median, shown.median / bench::kWriteLineMs, shown.best);
    return 0;
}

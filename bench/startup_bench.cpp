// Start-up to the first painted window: each run is a fresh process (fonts, styles and the
// port list are loaded anew), timed from main() to the first paint of the main window.
#include "app/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

using namespace programmer;
using namespace programmer::app;

namespace {

// An odd count, so that the median is a time that was really measured.
constexpr int kRuns = 7;
constexpr double kTargetMs = 300.0;

// Stops the clock at the window's first paint event.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock) : m_clock(clock) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // m_ms starts at -1, so a negative value means nothing has been painted yet; later paints
        // leave the first time alone.
        if (event->type() == QEvent::Paint && m_ms < 0) {
            m_ms = double(m_clock.nsecsElapsed()) / 1e6;
            // A filter runs before the window handles the event. The queued call ends the loop
            // after this paint has been delivered, not in the middle of it.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        // False passes every event on, so the window still paints as usual.
        return false;
    }
    double ms() const { return m_ms; }

private:
    // Held by reference: the clock, owned by main(), must outlive the filter.
    const QElapsedTimer& m_clock;
    double m_ms = -1;
};

int runOnce(QElapsedTimer& clock, int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Windows"));
    MainWindow window;
    FirstPaint paint(clock);
    window.installEventFilter(&paint);
    window.show();
    QApplication::exec();
    // The parent converts the child's whole standard output to a number, so nothing else may be
    // printed here.
    std::printf("%.1f\n", paint.ms());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    // Started before the mode is chosen, so that a --once run also counts the construction of
    // QApplication and of the window.
    clock.start();
    if (argc > 1 && std::string_view(argv[1]) == "--once")
        return runOnce(clock, argc, argv);

    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer processClock;
        processClock.start();
        QProcess child;
        child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--once")});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            std::fprintf(stderr, "start-up run failed\n");
            return 1;
        }
        times.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(times.begin(), times.end());
    // With 7 sorted times this is index 3, the fourth.
    const double median = times[times.size() / 2];
    std::printf("start-up to first paint: median %.1f ms, best %.1f ms, worst %.1f ms "
                "(%d runs, target under %.0f ms)\n",
                median, times.front(), times.back(), kRuns, kTargetMs);
    return median < kTargetMs ? 0 : 1;
}

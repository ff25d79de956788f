// Every device command through the emulator's models of USB serial adapters: it succeeds
// with the right result however late the adapter hands the answers over, and a silent
// device is still given up within the bound.

#include "link/device.h"
#include "support/connected_device.h"

#include <QElapsedTimer>
#include <QTest>

using namespace programmer;
using namespace programmer::link;

namespace {

enum Command { Probe, ClockSet, ClockQuery, ImageWrite, ImageRead };

image::Image pattern() {
    image::Image image{};
    for (std::size_t k = 0; k < image.size(); ++k)
        image[k] = std::uint8_t((k * 11 + 5) & 0xFF);
    return image;
}

QByteArray bytesOf(const image::Image& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

const QDateTime kWednesday(QDate(2026, 12, 16), QTime(14, 5, 9));

// Runs the command and says whether it did what it should.
bool runs(Command command, ConnectedDevice& device) {
    switch (command) {
    case Probe:
        return probe(device.link);
    case ClockSet:
        return setClock(device.link, [] { return kWednesday; });
    case ClockQuery: {
        const auto clock = queryClock(device.link);
        return clock && clock->weekday == 6 && clock->hour == 23 && clock->minute == 59 &&
               clock->second == 58;
    }
    case ImageWrite:
        writeImage(device.link, pattern());
        return device.emulator.waitForMemory(bytesOf(pattern()));
    case ImageRead:
        return readImage(device.link) == pattern();
    }
    return false;
}

const QList<std::pair<const char*, Command>> kCommands{{"probe", Probe},
                                                       {"clock set", ClockSet},
                                                       {"clock query", ClockQuery},
                                                       {"image write", ImageWrite},
                                                       {"image read", ImageRead}};

} // namespace

class TestAdapterTiming : public QObject {
    Q_OBJECT

private slots:
    void commandSucceedsThroughAdapter_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("adapter");
        const QList<std::pair<const char*, QStringList>> adapters{
            {"direct line", {"--pace"}},
            {"FTDI default latency",
             {"--pace", "--latency", "16", "--jitter", "4", "--turnaround", "5"}},
            {"low latency", {"--pace", "--latency", "1"}}};
        for (const auto& [name, command] : kCommands)
            for (const auto& [adapterName, options] : adapters)
                QTest::addRow("%s, %s", name, adapterName) << int(command) << options;
    }
    void commandSucceedsThroughAdapter() {
        QFETCH(int, command);
        QFETCH(QStringList, adapter);
        ConnectedDevice device(adapter + QStringList{"--clock", "6,23,59,58"}, bytesOf(pattern()));
        VERIFY_STARTED(device);
        // Several times in a row: a late answer must never spill into the next command. The
        // image write takes seconds through a slow adapter, so it runs twice.
        // A transfer or port error fails this row with its message instead of ending the suite.
        const int rounds = command == ImageWrite ? 2 : 3;
        for (int round = 0; round < rounds; ++round) {
            bool done = false;
            std::optional<QString> error;
            try {
                done = runs(Command(command), device);
            } catch (const TransferError& failure) {
                error = link::messageOf(failure);
            } catch (const LinkError& failure) {
                error = link::messageOf(failure);
            }
            QVERIFY2(!error,
                     qPrintable(
                         QStringLiteral("round %1: %2").arg(round).arg(error.value_or(QString()))));
            QVERIFY2(done, qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    // A silent device is given up within 0.3 s per command, the whole image write within 1 s.
    void silentDeviceIsGivenUp_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("boundMs");
        for (const auto& [name, command] : kCommands)
            QTest::addRow("%s", name) << int(command) << (command == ImageWrite ? 1000 : 300);
    }
    void silentDeviceIsGivenUp() {
        QFETCH(int, command);
        QFETCH(int, boundMs);
        ConnectedDevice device({"--silent"});
        VERIFY_STARTED(device);
        QElapsedTimer timer;
        timer.start();
        try {
            QVERIFY(!runs(Command(command), device));
        } catch (const TransferError&) {
        }
        QVERIFY2(timer.elapsed() < boundMs, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestAdapterTiming)
#include "tst_adapter_timing.moc"

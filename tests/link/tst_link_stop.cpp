// The link's stop flag: once it is raised, a read, a write or a wait stops at the next byte
// with an error of its own kind, and nothing more is sent.

#include "link/device.h"
#include "link/protocol.h"
#include "link_fixture.h"

#include <QTest>

#include <atomic>

using namespace programmer;
using namespace programmer::link;

class TestLinkStop : public QObject {
    Q_OBJECT

private slots:
    void stopDuringATransfer_data();
    void stopDuringATransfer();
    void stopDuringAWaitForASilentDevice();
};

void TestLinkStop::stopDuringATransfer_data() {
    QTest::addColumn<bool>("write");
    QTest::newRow("read") << false;
    QTest::newRow("write") << true;
}

// The flag is raised from the progress of byte 10; the transfer stops there, says that the
// device must be restarted when a write had begun, and the link sends nothing more.
void TestLinkStop::stopDuringATransfer() {
    QFETCH(bool, write);
    ConnectedDevice device({QStringLiteral("--pace")});
    QVERIFY(device.emulator.isReady());
    QVERIFY(probe(device.link)); // in step: the transfer's own bytes come first
    std::atomic<bool> stop{false};
    device.link.setStopFlag(&stop);
    int moved = 0;
    const Progress raise = [&] {
        if (++moved == 10)
            stop = true;
    };
    const auto error = errorOf<LinkError>([&] {
        try {
            if (write)
                writeImage(device.link, image::Image{}, raise);
            else
                readImage(device.link, raise);
        } catch (const LinkError& error) {
            QCOMPARE(error.kind(), LinkError::Kind::Interrupted);
            throw;
        }
    });
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(device.link.portPath()), qPrintable(*error));
    QCOMPARE(error->contains(QStringLiteral("перезапустите")), write);
    QCOMPARE(moved, 10);
    // The link stays stopped: no command goes out while the flag is up.
    QVERIFY(errorOf<LinkError>([&] { device.link.write("V"); }).has_value());
    QVERIFY(errorOf<LinkError>([&] { probe(device.link); }).has_value());
    stop = false;
    device.link.write("x");
    QTRY_VERIFY_WITH_TIMEOUT(device.emulator.receivedBytes().endsWith('x'), 2000);
    // The step check's probes before the transfer.
    QCOMPARE(device.emulator.receivedBytes().count('V'), protocol::kStepProbes);
}

// A wait for an answer that will never come ends as soon as the flag is raised, not when
// its time is up.
void TestLinkStop::stopDuringAWaitForASilentDevice() {
    ConnectedDevice device({QStringLiteral("--silent")});
    QVERIFY(device.emulator.isReady());
    std::atomic<bool> stop{true};
    device.link.setStopFlag(&stop);
    const auto error = errorOf<LinkError>([&] { device.link.read(1, 60'000); });
    QVERIFY(error.has_value());
}

QTEST_GUILESS_MAIN(TestLinkStop)
#include "tst_link_stop.moc"

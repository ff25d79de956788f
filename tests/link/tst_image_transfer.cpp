/*
 * Runs image writes and reads over a link to an emulated device and checks both ends: what the
 * caller gets (the returned image, progress calls, error text) and what the emulator received or
 * holds. Each test starts its own device, with options that make it fall silent, echo wrongly, cut
 * an answer short or hang up. Expected traffic is rebuilt byte for byte by the helpers, so an
 * extra probe, a missing resend or an early command fails the comparison. Because the device
 * receives on its own time, tests wait for it before comparing.
 */
#include "link/device.h"
#include "support/connected_device.h"

#include <QElapsedTimer>
#include <QTest>

using namespace programmer;

using namespace programmer::link;

namespace {

// Calls byteAt once for each position in rising order and keeps the low eight bits of the result,
// so 256 would be stored as 0.
image::Image makeImage(const std::function<int(int)>& byteAt) {
    image::Image image{};
    for (int k = 0; k < int(image.size()); ++k)
        image[std::size_t(k)] = std::uint8_t(byteAt(k));
    return image;
}

// Passes the size explicitly because an image may hold zero bytes, which would otherwise end the
// array early. The result is a copy and doesn't depend on the image's lifetime.
QByteArray toBytes(const image::Image& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// What the device receives: "W", then each byte (again for every wrong echo) and "N".
QByteArray writeTraffic(const image::Image& image, const QList<int>& wrongOnce = {}) {
    QByteArray traffic("W");
    for (int k = 0; k < int(image.size()); ++k) {
        const char byte = char(image[std::size_t(k)]);
        traffic.append(byte);
        // A listed position is sent twice but accepted once: with byte 7 listed, its part of the
        // traffic is 07 07 N. A clean 256-byte image gives 1 + 2 * 256 = 513 bytes, and each
        // distinct listed position in range adds one.
        if (wrongOnce.contains(k))
            traffic.append(byte);
        traffic.append('N');
    }
    return traffic;
}

QStringList positionsOption(const QList<int>& positions) {
    QStringList numbers;
    for (const int position : positions)
        numbers << QString::number(position);
    // With no positions the option is left out altogether rather than passed with an empty value.
    // Positions 0 and 255 become the two arguments "--wrong-echo" and "0,255".
    return numbers.isEmpty() ? QStringList()
                             : QStringList{QStringLiteral("--wrong-echo"), numbers.join(',')};
}

// Each byte equals its own position, so a lost, doubled or shifted byte shows up as a mismatch.
const image::Image kCounting = makeImage([](int k) { return k; });

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once for each
// row; slots without such a partner run once.
class TestImageTransfer : public QObject {
    Q_OBJECT

private slots:
    void writeImageConfirmsEveryByte_data();
    void writeImageConfirmsEveryByte();
    void writeImageIgnoresStaleByte_data();
    void writeImageIgnoresStaleByte();
    void writeImageStopsOnSilentDevice();
    void writeImageStopsAfterSixWrongEchoes();
    void transferReportsDisconnectedDevice_data();
    void transferReportsDisconnectedDevice();
    void readImageReturnsDeviceMemory_data();
    void readImageReturnsDeviceMemory();
    void readImageStopsAtFirstMissingByte_data();
    void readImageStopsAtFirstMissingByte();
    void readImageFailsWhenDeviceHangsUp();
    void writtenImageReadsBack();
};

void TestImageTransfer::writeImageConfirmsEveryByte_data() {
    // Column names and types must match the QFETCH calls in the test, which look the values up by
    // name.
    QTest::addColumn<image::Image>("image");
    QTest::addColumn<QList<int>>("wrongEchoes");
    QTest::newRow("every echo right") << kCounting << QList<int>{};
    QTest::newRow("accept and command bytes in the image") << makeImage([](int k) {
        // 0x4E, 0x57 and 0x52 are the letters N, W and R. As image data they must be echoed and
        // stored like other bytes, not acted on as commands.
        return std::array{0x4E, 0x57, 0x52, 0x00, 0xFF}[k % 5];
    }) << QList<int>{};
    QTest::newRow("first echo of byte 7 wrong") << kCounting << QList<int>{7};
    QTest::newRow("first echoes of the first and last bytes wrong")
        << kCounting << QList<int>{0, 255};
}

void TestImageTransfer::writeImageConfirmsEveryByte() {
    QFETCH(image::Image, image);
    QFETCH(QList<int>, wrongEchoes);
    ConnectedDevice device(positionsOption(wrongEchoes));
    VERIFY_STARTED(device);

    int progress = 0;
    writeImage(device.link, image, [&] { ++progress; });
    // Progress counts confirmed bytes, not sent ones: a resent byte still adds one, so rows with
    // wrong echoes also end at 256.
    QCOMPARE(progress, 256);
    QVERIFY(device.emulator.waitForMemory(toBytes(image)));
    // A link just opened first makes sure that the device has finished any earlier answer.
    const QByteArray expected = "VV" + writeTraffic(image, wrongEchoes);
    // The wait comes first so that the comparison doesn't see traffic still arriving. With one
    // wrong echo the length is 2 + 513 + 1 = 516.
    QVERIFY(device.emulator.waitForReceived(int(expected.size())));
    QCOMPARE(device.emulator.receivedBytes(), expected);
}

void TestImageTransfer::writeImageIgnoresStaleByte_data() {
    QTest::addColumn<image::Image>("image");
    QTest::newRow("stale byte differs from byte 0") << kCounting;
    // Here a stale V taken for the echo of byte 0 would look right, so comparing values can't
    // expose it. In the other row byte 0 is 0, and the same mistake would look like a wrong echo
    // and cause a resend.
    QTest::newRow("stale byte equals byte 0") << makeImage([](int k) { return k ? k : 'V'; });
}

// An unread answer to a probe waits in the receive buffer; it must not count as an echo.
void TestImageTransfer::writeImageIgnoresStaleByte() {
    QFETCH(image::Image, image);
    ConnectedDevice device;
    VERIFY_STARTED(device);
    device.link.write("V");
    // Makes sure the device has taken this V before the write begins; its answer is deliberately
    // left unread.
    QVERIFY(device.emulator.waitForReceived(1));

    writeImage(device.link, image);
    // The stale answer is drained before the step check, whose answers come alone.
    const QByteArray expected = "VVV" + writeTraffic(image);
    QVERIFY(device.emulator.waitForReceived(int(expected.size())));
    QCOMPARE(device.emulator.receivedBytes(), expected);
}

void TestImageTransfer::writeImageStopsOnSilentDevice() {
    ConnectedDevice device({QStringLiteral("--silent")});
    VERIFY_STARTED(device);
    QElapsedTimer timer;
    timer.start();
    const auto error = errorOf<TransferError>([&] { writeImage(device.link, kCounting); });
    // Nothing was taken: no word of a restart.
    QCOMPARE(error, QStringLiteral("Устройство не ответило на проверку связи."));
    // One V is expected, not two: the step check gives up when its first probe goes unanswered.
    QVERIFY(device.emulator.waitForReceived(1));
    QCOMPARE(device.emulator.receivedBytes(), QByteArray("V")); // "W" never went out
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void TestImageTransfer::writeImageStopsAfterSixWrongEchoes() {
    ConnectedDevice device({QStringLiteral("--always-wrong-echo"), QStringLiteral("5")});
    VERIFY_STARTED(device);
    int progress = 0;
    const auto error =
        errorOf<TransferError>([&] { writeImage(device.link, kCounting, [&] { ++progress; }); });
    QVERIFY(error.has_value());
    QVERIFY2(
        error->startsWith(QStringLiteral("Устройство 6 раз вернуло неверное эхо байта 5 из 256.")),
        qPrintable(*error));
    // The device took "W" and five bytes: it is still inside its write command and would
    // take a second write's bytes as the rest of this one.
    QVERIFY2(error->contains(QStringLiteral("перезапустите")), qPrintable(*error));
    // Bytes 0 to 4 were confirmed; byte 5 never was, so it adds nothing.
    QCOMPARE(progress, 5);
    // The length is needed because the literal contains a zero byte and would otherwise end after
    // VVW. It covers three letters and five pairs, 3 + 10 = 13; the six tries of byte 5 follow,
    // with no N after them.
    const QByteArray expected = QByteArray("VVW\0N\1N\2N\3N\4N", 13) + QByteArray(6, '\5');
    QVERIFY(device.emulator.waitForReceived(int(expected.size())));
    QCOMPARE(device.emulator.receivedBytes(), expected);
}

void TestImageTransfer::transferReportsDisconnectedDevice_data() {
    QTest::addColumn<bool>("write");
    QTest::newRow("write") << true;
    QTest::newRow("read") << false;
}

// The device is unplugged part-way: the message says so and names the port.
void TestImageTransfer::transferReportsDisconnectedDevice() {
    QFETCH(bool, write);
    // A reader gets only part of the image before the line goes.
    const QStringList options = write ? QStringList{"--hangup-after", "100"}
                                      : QStringList{"--hangup-after", "1", "--read-count", "100"};
    ConnectedDevice device(options);
    VERIFY_STARTED(device);
    // The error type is part of the check: a lost line must give LinkError, while a device that is
    // connected but silent gives TransferError.
    const auto error = errorOf<LinkError>([&] {
        if (write)
            writeImage(device.link, kCounting);
        else
            readImage(device.link);
    });
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(QStringLiteral("устройство отключено")), qPrintable(*error));
    QVERIFY2(error->contains(device.link.portPath()), qPrintable(*error));
}

void TestImageTransfer::readImageReturnsDeviceMemory_data() {
    QTest::addColumn<bool>("staleByte");
    QTest::newRow("clean line") << false;
    QTest::newRow("unread answer waiting") << true;
}

void TestImageTransfer::readImageReturnsDeviceMemory() {
    QFETCH(bool, staleByte);
    // As 37 is odd, the 256 positions give 256 different values, starting 11, 48, 85. Neighbours
    // always differ, so a shift by one byte can't go unnoticed.
    const image::Image memory = makeImage([](int k) { return (k * 37 + 11) & 0xFF; });
    ConnectedDevice device({}, toBytes(memory));
    VERIFY_STARTED(device);
    if (staleByte) {
        // If the answer to this V were taken as the first byte of memory, the whole image would
        // move up by one place.
        device.link.write("V");
        QVERIFY(device.emulator.waitForReceived(1));
    }
    int progress = 0;
    QCOMPARE(readImage(device.link, [&] { ++progress; }), memory);
    QCOMPARE(progress, 256);
}

void TestImageTransfer::readImageStopsAtFirstMissingByte_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("200 bytes sent")
        << QStringList{QStringLiteral("--read-count"), QStringLiteral("200")}
        << QStringLiteral("Получено 200 из 256 байт.");
    // Zero bytes has its own message instead of a count of 0 out of 256, which tells an ignored
    // read command from an answer cut short.
    QTest::newRow("no answer to the read")
        << QStringList{QStringLiteral("--read-count"), QStringLiteral("0")}
        << QStringLiteral("Устройство не ответило на команду чтения.");
    QTest::newRow("silent device") << QStringList{QStringLiteral("--silent")}
                                   << QStringLiteral("Устройство не ответило на проверку связи.");
}

void TestImageTransfer::readImageStopsAtFirstMissingByte() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    ConnectedDevice device(options);
    VERIFY_STARTED(device);
    QElapsedTimer timer;
    timer.start();
    // The whole text is compared, so the count in the message must match the number of bytes the
    // device sent.
    QCOMPARE(errorOf<TransferError>([&] { readImage(device.link); }), message);
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void TestImageTransfer::readImageFailsWhenDeviceHangsUp() {
    // The device sends part of its memory after "R" and hangs up.
    ConnectedDevice device({QStringLiteral("--read-count"), QStringLiteral("100"),
                            QStringLiteral("--hangup-after"), QStringLiteral("1")});
    VERIFY_STARTED(device);
    // Only the error type matters here; the wording is checked in
    // transferReportsDisconnectedDevice.
    QVERIFY(errorOf<LinkError>([&] { readImage(device.link); }).has_value());
}

void TestImageTransfer::writtenImageReadsBack() {
    const image::Image image = makeImage([](int k) { return 255 - k; });
    ConnectedDevice device;
    VERIFY_STARTED(device);
    writeImage(device.link, image);
    // Reads over the same link straight after the write, so the device must have left its write
    // command by then. A mistake made the same way in both directions would cancel out here; the
    // tests that compare with the emulator's own memory cover that.
    QCOMPARE(readImage(device.link), image);
}

QTEST_GUILESS_MAIN(TestImageTransfer)
#include "tst_image_transfer.moc"

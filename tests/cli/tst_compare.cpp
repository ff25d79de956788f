// The byte-by-byte report of two images that differ, as verify and write --verify print it:
// each differing position with both values and the controls that byte stores.

#include "compare.h"

#include "image/codec.h"
#include "image/positions.h"

#include <QTest>

using namespace programmer;
using namespace programmer::cli;

namespace {

// The first position that no control uses.
int reservedPosition() {
    const auto& stored = image::controlsAtPositions();
    for (std::size_t k = 0; k < stored.size(); ++k)
        if (stored[k].empty())
            return int(k);
    return -1;
}

QStringList report(const image::Image& expected, const image::Image& actual) {
    return byteDifferences(expected, actual, QStringLiteral("ожидается"),
                           QStringLiteral("в устройстве"));
}

} // namespace

class TestCompare : public QObject {
    Q_OBJECT

private slots:
    void equalImagesGiveNoLines() {
        const image::Image form = image::encode(image::Settings{});
        QCOMPARE(report(form, form), QStringList());
    }

    // Byte 0 holds the stop-state levels of the four outputs, named with their captions.
    void aByteNamesItsControls() {
        const image::Image expected = image::encode(image::Settings{});
        image::Image actual = expected;
        actual[0] = 0x10;
        const QStringList lines = report(expected, actual);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("байт 0: ожидается 0x0F, в устройстве 0x10; "
                                                    "хранит Port1_stop_st (Основные параметры")),
                 qPrintable(lines[0]));
        for (int n = 2; n <= 4; ++n)
            QVERIFY2(lines[0].contains(QStringLiteral(", Port%1_stop_st (").arg(n)),
                     qPrintable(lines[0]));
    }

    void aReservedByteSaysSo() {
        const int position = reservedPosition();
        QVERIFY(position >= 0);
        const image::Image expected = image::encode(image::Settings{});
        image::Image actual = expected;
        actual[std::size_t(position)] = std::uint8_t(expected[std::size_t(position)] ^ 0xA5);
        const QStringList lines = report(expected, actual);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("байт %1: ").arg(position)),
                 qPrintable(lines[0]));
        QVERIFY2(lines[0].endsWith(QStringLiteral("; резервный байт, настройки его не используют")),
                 qPrintable(lines[0]));
    }

    // One line per differing byte, in the order of the image; hex values in capitals.
    void everyDifferingByteInOrder() {
        const image::Image expected = image::encode(image::Settings{});
        image::Image actual = expected;
        actual[255] = std::uint8_t(expected[255] ^ 0xFF);
        actual[4] = 0xAB;
        const QStringList lines = report(expected, actual);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("байт 4: ")), qPrintable(lines[0]));
        QVERIFY2(lines[0].contains(QStringLiteral("в устройстве 0xAB;")), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QStringLiteral("байт 255: ")), qPrintable(lines[1]));
    }
};

QTEST_GUILESS_MAIN(TestCompare)
#include "tst_compare.moc"

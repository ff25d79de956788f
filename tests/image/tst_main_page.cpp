// Main page: the output levels of the three device states (bytes 0..2; the level code itself
// is tabled in tst_codes), the no-scan flags (bytes 241, 242) and the Sleep boxes, which the
// image does not carry.

#include "form.h"

#include <QTest>

using namespace programmer;

using testing::defaultImageWith;
using testing::Form;

namespace {
// The order is fixed by the image: the tests use the byte position as the index into this array.
const char* const kStates[] = {"stop", "wr", "tr"}; // bytes 0, 1, 2
// Gives the name of a level list, for example level(2, "wr") is "Port2_wr_st".
std::string level(int output, const char* state) {
    return "Port" + std::to_string(output) + "_" + state + "_st";
}
} // namespace

// Levels and no-scan flags are tested in both directions, with decoding always started from a form
// that differs from the defaults where the test needs to see a write. The Sleep boxes are tested
// the other way round: they must change no byte and be changed by none.
class TestMainPage : public QObject {
    Q_OBJECT

private slots:
    void levelsEncode_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QList<int>>("levels"); // outputs 1..4: 0 "0", 1 "1", 2 "Z"
        QTest::addColumn<int>("code");
        // Z sets a bit in the low nibble and 1 a bit in the high nibble; level 0 sets neither. All
        // four outputs at Z therefore give 0x0F.
        QTest::newRow("stop, all Z") << 0 << QList<int>{2, 2, 2, 2} << 0x0F;
        // Output 2 at 1 sets 0x20. The no-scan bytes use that same bit for output 3, so the two
        // bit orders differ and cannot share a mask.
        QTest::newRow("record, output 2 at 1") << 1 << QList<int>{0, 1, 0, 0} << 0x20;
        QTest::newRow("transmit, all 1") << 2 << QList<int>{1, 1, 1, 1} << 0xF0;
    }
    void levelsEncode() {
        QFETCH(int, byte);
        QFETCH(QList<int>, levels);
        QFETCH(int, code);
        Form form;
        for (int n = 1; n <= 4; ++n)
            form.set(level(n, kStates[byte]), levels[n - 1]);
        const image::Image image = form.encode();
        QCOMPARE(int(image[byte]), code);
        // The other two state bytes must keep the default 0x0F, all outputs at Z, which shows that
        // a state's lists write into their own byte only.
        for (int other = 0; other < 3; ++other)
            if (other != byte)
                QCOMPARE(int(image[other]), 0x0F);
    }

    void levelsDecode_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("record 0x20") << 1 << 0x20 << QList<int>{0, 1, 0, 0};
        // A byte without bits means level 0 for each output. It does not keep the earlier level,
        // in contrast to an empty nibble of an action byte.
        QTest::newRow("stop, no bits: all 0") << 0 << 0x00 << QList<int>{0, 0, 0, 0};
        QTest::newRow("transmit, high bits: all 1") << 2 << 0xF0 << QList<int>{1, 1, 1, 1};
    }
    void levelsDecode() {
        QFETCH(int, byte);
        QFETCH(int, code);
        QFETCH(QList<int>, levels);
        Form form;
        // Gives outputs 1..4 the starting levels 1, 2, 0, 1, so lists that decode left untouched
        // would not match any row.
        for (int n = 1; n <= 4; ++n) // every level list is set by the decode
            form.set(level(n, kStates[byte]), n % 3);
        form.decode(defaultImageWith({{byte, code}}));
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(form.list(level(n, kStates[byte])), levels[n - 1]);
    }

    void noScanFlags_data() {
        QTest::addColumn<QString>("prefix"); // "S" stop, byte 241; "R" record, byte 242
        QTest::addColumn<QList<bool>>("boxes");
        QTest::addColumn<int>("code");
        QTest::newRow("S_3ns alone") << "S" << QList<bool>{false, false, true, false} << 0x20;
        // Two boxes give two separate bits, 0x80 and 0x10 together. The flags sit in the high
        // nibble and a checked box sets its bit.
        QTest::newRow("R_1ns and R_4ns") << "R" << QList<bool>{true, false, false, true} << 0x90;
        QTest::newRow("all stop boxes") << "S" << QList<bool>{true, true, true, true} << 0xF0;
        QTest::newRow("none") << "R" << QList<bool>{false, false, false, false} << 0x00;
    }
    void noScanFlags() {
        QFETCH(QString, prefix);
        QFETCH(QList<bool>, boxes);
        QFETCH(int, code);
        const int byte = prefix == "S" ? 241 : 242;
        // Builds the box name from the row's prefix, for example "S_3ns".
        const auto box = [&](int n) {
            return prefix.toStdString() + "_" + std::to_string(n) + "ns";
        };

        Form form;
        for (int n = 1; n <= 4; ++n)
            form.set(box(n), boxes[n - 1]);
        QCOMPARE(int(form.encode()[byte]), code);

        Form decoded;
        // Starting each box at the opposite state makes decode both set and clear boxes to pass.
        for (int n = 1; n <= 4; ++n)
            decoded.set(box(n), !boxes[n - 1]);
        // Filling the low nibble turns 0x20 into 0x2F, for example, and the boxes must come out
        // the same.
        decoded.decode(defaultImageWith({{byte, code | 0x0F}})); // the low bits mean nothing
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(decoded.checked(box(n)), boxes[n - 1]);
    }

    void sleepBoxesAreNotInTheImage_data() {
        QTest::addColumn<int>("fill");
        QTest::newRow("zeros") << 0x00;
        QTest::newRow("ones") << 0xFF;
    }
    void sleepBoxesAreNotInTheImage() {
        QFETCH(int, fill);
        Form form;
        form.set("Stop_sleep", true).set("Tx_sleep", true).set("Rec_sleep", true);
        // The whole image is compared with that of a fresh form, so a Sleep box leaking into any
        // byte would be noticed.
        QCOMPARE(form.encode(), Form().encode());

        image::Image image;
        // All zeros and all ones are the two extremes: if some bit of the image drove a Sleep box,
        // one of the two rows would have to change it.
        image.fill(static_cast<std::uint8_t>(fill));
        form.decode(image);
        QVERIFY(form.checked("Stop_sleep"));
        QVERIFY(form.checked("Tx_sleep"));
        QVERIFY(form.checked("Rec_sleep"));
        // The opposite case: a box that starts unchecked must stay so, even when every bit of the
        // image is set.
        Form cleared;
        cleared.decode(image);
        QVERIFY(!cleared.checked("Stop_sleep"));
    }
};

QTEST_GUILESS_MAIN(TestMainPage)
#include "tst_main_page.moc"

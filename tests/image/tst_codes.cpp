// The codes that several pages share, each in one table: the level code of a device state, the
// transition action code, the output mode code and the output action record. The pages' own
// suites check only which byte and which nibble each control uses.

#include "image/codes.h"

#include <QList>
#include <QTest>

#include <array>
#include <cstdint>

using namespace programmer;
using image::Nibble;

// Lets QtTest keep a Nibble in a data column. The macro specialises a global template, so it has
// to stand outside any namespace.
Q_DECLARE_METATYPE(image::Nibble)

namespace {

// The list must have at least four entries, one for each output, because they are read by index
// without a check on its size.
image::Levels levelsOf(const QList<int>& list) {
    return {list[0], list[1], list[2], list[3]};
}

// One output action record of an event pair.
using Record = std::array<std::uint8_t, image::kRecordSize>;

// toHex gives lower-case digits; they are raised so that the result compares equal to the
// upper-case literals in the tables.
QByteArray hexOf(const std::uint8_t* bytes, int count) {
    return QByteArray(reinterpret_cast<const char*>(bytes), count).toHex().toUpper();
}

} // namespace

// Calls the coding functions directly on bytes and small arrays, without a form or a whole image.
// Encoding and decoding have separate tables because they are not exact inverses: a byte with
// several bits set in one nibble is never produced by encoding an action or mode, but decoding
// must still settle on one index.
class TestCodes : public QObject {
    Q_OBJECT

private slots:
    // Level code: "Z" sets bit 0x01 << n, "1" bit 0x10 << n, "0" nothing (outputs n = 0..3).
    void levelCode_data() {
        QTest::addColumn<QList<int>>("levels"); // outputs 1..4: 0 "0", 1 "1", 2 "Z"
        QTest::addColumn<int>("code");
        QTest::newRow("all Z") << QList<int>{2, 2, 2, 2} << 0x0F;
        QTest::newRow("output 2 at 1") << QList<int>{0, 1, 0, 0} << 0x20;
        QTest::newRow("all 1") << QList<int>{1, 1, 1, 1} << 0xF0;
        QTest::newRow("all 0") << QList<int>{0, 0, 0, 0} << 0x00;
        // Output 1 at "Z" gives 0x01, output 2 at "1" gives 0x20, output 3 at "0" adds nothing and
        // output 4 at "Z" gives 0x08, together 0x29.
        QTest::newRow("mixed") << QList<int>{2, 1, 0, 2} << 0x29;
    }
    void levelCode() {
        QFETCH(QList<int>, levels);
        QFETCH(int, code);
        QCOMPARE(int(image::levelCode(levelsOf(levels))), code);
    }

    // Decoding sets every output: "Z" over "1" over "0".
    void decodeLevels_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("0x20") << 0x20 << QList<int>{0, 1, 0, 0};
        // 0x11 has both bits of output 1, 0x01 and 0x10, a pair that a single level never encodes
        // to.
        QTest::newRow("Z bit wins over 1 bit") << 0x11 << QList<int>{2, 0, 0, 0};
        QTest::newRow("no bits: all 0") << 0x00 << QList<int>{0, 0, 0, 0};
        QTest::newRow("all bits: all Z") << 0xFF << QList<int>{2, 2, 2, 2};
        QTest::newRow("high bits: all 1") << 0xF0 << QList<int>{1, 1, 1, 1};
        QTest::newRow("mixed") << 0x29 << QList<int>{2, 1, 0, 2};
    }
    void decodeLevels() {
        QFETCH(int, code);
        QFETCH(QList<int>, levels);
        // No start level is "0", so an output that should be cleared cannot pass by keeping its
        // old value.
        image::Levels decoded{1, 2, 1, 2}; // every output is set by the decode
        image::decodeLevels(std::uint8_t(code), decoded);
        QCOMPARE(decoded, levelsOf(levels));
    }

    // Transition action code: index 0..3 sets one bit, highest first, in its nibble.
    void actionCode_data() {
        // In the high nibble index n is 0x80 >> n, and in the low nibble 0x08 >> n: index 2 gives
        // 0x20 or 0x02.
        QTest::addColumn<int>("index");
        QTest::addColumn<Nibble>("nibble");
        QTest::addColumn<int>("code");
        QTest::newRow("per-output, high") << 0 << Nibble::High << 0x80;
        QTest::newRow("stop, high") << 1 << Nibble::High << 0x40;
        QTest::newRow("record, high") << 2 << Nibble::High << 0x20;
        QTest::newRow("transmit, high") << 3 << Nibble::High << 0x10;
        QTest::newRow("per-output, low") << 0 << Nibble::Low << 0x08;
        QTest::newRow("stop, low") << 1 << Nibble::Low << 0x04;
        QTest::newRow("record, low") << 2 << Nibble::Low << 0x02;
        QTest::newRow("transmit, low") << 3 << Nibble::Low << 0x01;
        QTest::newRow("no index") << -1 << Nibble::High << 0x00;
        // An index outside 0..3 must give 0 and not a bit shifted out of the nibble, since the
        // other nibble of the byte belongs to another control.
        QTest::newRow("past the list") << 4 << Nibble::Low << 0x00;
    }
    void actionCode() {
        QFETCH(int, index);
        QFETCH(Nibble, nibble);
        QFETCH(int, code);
        QCOMPARE(int(image::actionCode(index, nibble)), code);
    }

    // Decoding tests the bits from the highest down, so the lowest set bit of the nibble wins;
    // without a set bit the list keeps its index.
    void decodeAction_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<Nibble>("nibble");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("0x48 high") << 0x48 << Nibble::High << 2 << 1;
        QTest::newRow("0x48 low") << 0x48 << Nibble::Low << 2 << 0;
        // 0x7B is 0111 1011. The high nibble has 0x40, 0x20 and 0x10 and the low one 0x08, 0x02
        // and 0x01, so in both the last bit tested is that of index 3.
        QTest::newRow("0x7B high: last bit wins") << 0x7B << Nibble::High << 0 << 3;
        QTest::newRow("0x7B low: last bit wins") << 0x7B << Nibble::Low << 0 << 3;
        // 0x80 first gives index 0, then 0x40 replaces it with 1.
        QTest::newRow("0xC0 high: lower bit tested later") << 0xC0 << Nibble::High << 3 << 1;
        // The set bits are all in the high nibble. Reading the low one must ignore them and leave
        // the index at 2.
        QTest::newRow("0xC0 low keeps") << 0xC0 << Nibble::Low << 2 << 2;
        QTest::newRow("0x00 high keeps") << 0x00 << Nibble::High << 2 << 2;
        QTest::newRow("0x00 low keeps") << 0x00 << Nibble::Low << 3 << 3;
        QTest::newRow("0x00 keeps index 0") << 0x00 << Nibble::High << 0 << 0;
        QTest::newRow("0x88 high") << 0x88 << Nibble::High << 3 << 0;
        QTest::newRow("0x88 low") << 0x88 << Nibble::Low << 1 << 0;
        QTest::newRow("0xF0 high") << 0xF0 << Nibble::High << 0 << 3;
        QTest::newRow("0xF0 low keeps") << 0xF0 << Nibble::Low << 1 << 1;
        QTest::newRow("0x06 high keeps") << 0x06 << Nibble::High << 2 << 2;
        QTest::newRow("0x06 low") << 0x06 << Nibble::Low << 0 << 2;
        QTest::newRow("0x90") << 0x90 << Nibble::High << 0 << 3;
        QTest::newRow("0xA0") << 0xA0 << Nibble::High << 0 << 2;
        QTest::newRow("0x0F high keeps") << 0x0F << Nibble::High << 1 << 1;
    }
    void decodeAction() {
        QFETCH(int, code);
        QFETCH(Nibble, nibble);
        QFETCH(int, before);
        QFETCH(int, after);
        // decodeAction changes the index in place and leaves it alone when its nibble is empty, so
        // the starting value is part of each case.
        int index = before;
        image::decodeAction(std::uint8_t(code), nibble, index);
        QCOMPARE(index, after);
    }

    // Output mode code: index 0 ("Нет действия") sets nothing, 1..4 one bit each.
    void modeCode_data() {
        // The codes are those of the actions moved up by one place, because index 0 has no bit: in
        // the high nibble index n from 1 to 4 is 0x80 >> (n - 1), so 3 gives 0x20.
        QTest::addColumn<int>("index");
        QTest::addColumn<Nibble>("nibble");
        QTest::addColumn<int>("code");
        QTest::newRow("none, high") << 0 << Nibble::High << 0x00;
        QTest::newRow("1, high") << 1 << Nibble::High << 0x80;
        QTest::newRow("2, high") << 2 << Nibble::High << 0x40;
        QTest::newRow("3, high") << 3 << Nibble::High << 0x20;
        QTest::newRow("4, high") << 4 << Nibble::High << 0x10;
        QTest::newRow("none, low") << 0 << Nibble::Low << 0x00;
        QTest::newRow("1, low") << 1 << Nibble::Low << 0x08;
        QTest::newRow("4, low") << 4 << Nibble::Low << 0x01;
        // An index past 4 gives no bit, the same code as index 0, and so would decode as 0.
        QTest::newRow("past the list") << 5 << Nibble::High << 0x00;
    }
    void modeCode() {
        QFETCH(int, index);
        QFETCH(Nibble, nibble);
        QFETCH(int, code);
        QCOMPARE(int(image::modeCode(index, nibble)), code);
    }

    // A nibble without a set bit gives "Нет действия"; the lowest set bit wins.
    void decodeMode_data() {
        // Each row reads one byte twice, once for each nibble, which also shows that neither side
        // affects the other.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::newRow("0x00") << 0x00 << 0 << 0;
        QTest::newRow("0x88") << 0x88 << 1 << 1;
        // 0x40 is the second bit of the high nibble and gives 2; 0x02 is the third bit of the low
        // nibble and gives 3.
        QTest::newRow("0x42") << 0x42 << 2 << 3;
        QTest::newRow("0x21") << 0x21 << 3 << 4;
        QTest::newRow("0xC0: lowest bit wins") << 0xC0 << 2 << 0;
        QTest::newRow("0x30") << 0x30 << 4 << 0;
        QTest::newRow("0x7B") << 0x7B << 4 << 4;
        QTest::newRow("0xFF") << 0xFF << 4 << 4;
        QTest::newRow("0x08: low bit only") << 0x08 << 0 << 1;
        QTest::newRow("0x80") << 0x80 << 1 << 0;
        QTest::newRow("0x20") << 0x20 << 3 << 0;
        QTest::newRow("0x10") << 0x10 << 4 << 0;
        QTest::newRow("0xF0") << 0xF0 << 4 << 0;
    }
    void decodeMode() {
        QFETCH(int, code);
        QFETCH(int, high);
        QFETCH(int, low);
        // The index is returned, not updated in place as with decodeAction, so an empty nibble has
        // no earlier value to keep and gives 0.
        QCOMPARE(image::decodeMode(std::uint8_t(code), Nibble::High), high);
        QCOMPARE(image::decodeMode(std::uint8_t(code), Nibble::Low), low);
    }

    // An output action record: the mode code in its nibble of the first byte, the numbers at
    // offsets 1..3 (high nibble) or 4..6 (low nibble); the other side stays as it was.
    void outputRecord_data() {
        QTest::addColumn<Nibble>("nibble");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pulseOn");
        QTest::addColumn<QString>("pulseOff");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QByteArray>("record");
        // The expected seven bytes are the mode code, then three numbers for the high nibble and
        // three for the low. Here 150 ms becomes 01, 25500 ms becomes FF and the count 300 wraps
        // to 2C.
        QTest::newRow("pulses, high") << Nibble::High << 4 << "150"
                                      << "25500"
                                      << "300"
                                      << QByteArray("10"
                                                    "01FF2C"
                                                    "000000");
        // Nothing is clamped or refused: -100 ms is -1 step and wraps to FF, 50 ms is cut to 0,
        // and "x" counts as 0.
        QTest::newRow("1, high, out of range") << Nibble::High << 2 << "-100"
                                               << "50"
                                               << "x"
                                               << QByteArray("40"
                                                             "FF0000"
                                                             "000000");
        // The low nibble moves the mode bit to 0x01 and the numbers to offsets 4..6: 500 ms is 05,
        // 100 ms is 01 and the count is 01.
        QTest::newRow("pulses, low") << Nibble::Low << 4 << "500"
                                     << "100"
                                     << "1"
                                     << QByteArray("01"
                                                   "000000"
                                                   "050101");
        // Mode 0 sets no bit, but the three numbers are written all the same.
        QTest::newRow("none, low") << Nibble::Low << 0 << "100"
                                   << "200"
                                   << "3"
                                   << QByteArray("00"
                                                 "000000"
                                                 "010203");
    }
    void outputRecord() {
        QFETCH(Nibble, nibble);
        QFETCH(int, mode);
        QFETCH(QString, pulseOn);
        QFETCH(QString, pulseOff);
        QFETCH(QString, count);
        QFETCH(QByteArray, record);
        image::OutputActions outputs;
        // Only output 2 gets the row's values; the others keep their initial ones, so a record
        // written to the wrong place shows up.
        outputs[1] = {mode, pulseOn.toStdString(), pulseOff.toStdString(), count.toStdString()};
        // The four records lie one after another, and encodeOutputRecords fills all of them from
        // the first one's address. They start as zeros, so the bytes of the unused side must still
        // read 00.
        std::array<Record, 4> records{};
        image::encodeOutputRecords(outputs, nibble, records[0].data());
        QCOMPARE(hexOf(records[1].data(), image::kRecordSize), record);
        // Output 1 keeps its initial values, in its own record only.
        const QByteArray initial = nibble == Nibble::High ? QByteArray("00"
                                                                       "010101"
                                                                       "000000")
                                                          : QByteArray("00"
                                                                       "000000"
                                                                       "010101");
        QCOMPARE(hexOf(records[0].data(), image::kRecordSize), initial);
    }

    // Decoding sets all four mode lists and numbers of its nibble, `stride` bytes apart.
    void decodeOutputRecords_data() {
        QTest::addColumn<Nibble>("nibble");
        QTest::addColumn<int>("stride");
        QTest::newRow("event pair, high") << Nibble::High << image::kRecordSize;
        QTest::newRow("event pair, low") << Nibble::Low << image::kRecordSize;
        // Alarm records are paired only with the high nibble, whose numbers end at offset 3; there
        // is no low-nibble row with this stride.
        QTest::newRow("alarm") << Nibble::High << image::kAlarmRecordSize;
    }
    void decodeOutputRecords() {
        QFETCH(Nibble, nibble);
        QFETCH(int, stride);
        // Offset of the first of the three numbers, which depends on the nibble under test.
        const int numbers = nibble == Nibble::High ? 1 : 4;
        // Sized for event pair records, and the alarm row uses the same buffer with its own
        // spacing.
        std::array<std::uint8_t, 4 * image::kRecordSize> records{};
        for (int n = 0; n < 4; ++n) {
            std::uint8_t* record = records.data() + stride * n;
            // Outputs 1 to 3 get modes 2, 3 and 4 and output 4 gets mode 0, so the fallback for an
            // empty nibble is covered too.
            record[0] = image::modeCode(n == 3 ? 0 : n + 2, nibble);
            record[numbers] = std::uint8_t(n + 1);
            // 255 is the largest step count a byte can hold and must read back as 25500 ms, not as
            // a negative number.
            record[numbers + 1] = 255;
            record[numbers + 2] = std::uint8_t(10 * (n + 1));
        }
        image::OutputActions outputs;
        // The old numbers match nothing in the records, so a field that the decode skips fails its
        // check below.
        for (image::OutputAction& out : outputs)
            out = {3, "7700", "8800", "99"};
        // The stride is passed on its own because the pointer to the bytes says nothing about how
        // far apart the records are.
        image::decodeOutputRecords(records.data(), nibble, outputs, stride);
        for (int n = 0; n < 4; ++n) {
            QCOMPARE(outputs[n].mode, n == 3 ? 0 : n + 2);
            // Times go back to text multiplied by 100, while the count below is taken as it is:
            // for n = 1 the bytes 2 and 20 give "200" and "20".
            QCOMPARE(outputs[n].pulseOn, std::to_string(100 * (n + 1)));
            QCOMPARE(outputs[n].pulseOff, std::string("25500"));
            QCOMPARE(outputs[n].count, std::to_string(10 * (n + 1)));
        }
    }
};

QTEST_GUILESS_MAIN(TestCodes)
#include "tst_codes.moc"

// Number conversion: text as the form holds it to a stored byte and back.

#include "form.h"
#include "image/number.h"

#include <QTest>

#include <limits>

using namespace programmer;

using testing::Form;

// Works up in three steps: parsing text to a 32-bit number, turning that number into a byte and
// back with a divisor, and finally the same path through a real form field. Bad text is never
// reported as an error; it becomes 0 and is stored like a typed 0.
class TestNumber : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("value");
        const qint32 min = std::numeric_limits<qint32>::min();
        const qint32 max = std::numeric_limits<qint32>::max();
        QTest::newRow("decimal") << "1234" << 1234;
        QTest::newRow("leading zeros") << "0012" << 12;
        QTest::newRow("minus") << "-42" << -42;
        QTest::newRow("plus") << "+42" << 42;
        // Blanks are skipped in front of the number only. After it, inside it or after the sign
        // they make the whole text invalid, so "42 " gives 0 and not 42.
        QTest::newRow("leading blanks") << "   42" << 42;
        QTest::newRow("leading blanks before sign") << "  -7" << -7;
        QTest::newRow("trailing blank") << "42 " << 0;
        QTest::newRow("blank inside") << "4 2" << 0;
        QTest::newRow("blank after sign") << "- 5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks only") << "   " << 0;
        QTest::newRow("sign only") << "-" << 0;
        QTest::newRow("letters") << "abc" << 0;
        // There is no partial result: one wrong character turns the whole text into 0, even after
        // valid digits.
        QTest::newRow("letters after digits") << "12a" << 0;
        QTest::newRow("fraction") << "1.5" << 0;
        QTest::newRow("exponent") << "1e3" << 0;
        QTest::newRow("largest") << "2147483647" << max;
        // An out-of-range decimal gives 0; it neither wraps to the smallest number nor stops at
        // the largest.
        QTest::newRow("one past the largest") << "2147483648" << 0;
        QTest::newRow("smallest") << "-2147483648" << min;
        QTest::newRow("one below the smallest") << "-2147483649" << 0;
        QTest::newRow("far out of range") << "99999999999999999999" << 0;
        QTest::newRow("$ prefix") << "$FF" << 255;
        QTest::newRow("x prefix") << "x10" << 16;
        QTest::newRow("X prefix") << "X10" << 16;
        QTest::newRow("0x prefix") << "0x1f" << 31;
        QTest::newRow("0X prefix, mixed case") << "0XAbC" << 0xABC;
        QTest::newRow("blanks before hex") << "  $10" << 16;
        // Hex digits are taken as a 32-bit pattern, so $FFFFFFFF is -1, whereas a decimal of the
        // same size would be out of range and give 0.
        QTest::newRow("eight hex digits: -1") << "$FFFFFFFF" << -1;
        QTest::newRow("eight hex digits: sign bit") << "0x80000000" << min;
        QTest::newRow("nine hex digits") << "$123456789" << 0;
        // The limit is on the number of digits, not on the value: nine digits are refused even
        // though this one would equal 1.
        QTest::newRow("nine hex digits, leading zero") << "0x000000001" << 0;
        QTest::newRow("prefix without digits") << "$" << 0;
        QTest::newRow("0x without digits") << "0x" << 0;
        QTest::newRow("not a hex digit") << "$FG" << 0;
        QTest::newRow("blank after hex") << "$FF " << 0;
        // A sign belongs to decimal numbers only; with a hex prefix it is invalid on either side
        // of the prefix.
        QTest::newRow("sign before hex") << "-$10" << 0;
        QTest::newRow("sign after prefix") << "0x-1" << 0;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(qint32, value);
        QCOMPARE(image::parseNumber(text.toStdString()), value);
    }

    // Durations are divided by 100, counts taken as they are; the low 8 bits are stored and a
    // stored byte reads back multiplied by the same factor.
    void storedByte_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("back");
        QTest::newRow("duration 100") << "100" << 100 << 1 << "100";
        QTest::newRow("duration 150 truncates") << "150" << 100 << 1 << "100";
        QTest::newRow("duration 199 truncates") << "199" << 100 << 1 << "100";
        QTest::newRow("duration 99") << "99" << 100 << 0 << "0";
        QTest::newRow("duration 25500") << "25500" << 100 << 255 << "25500";
        QTest::newRow("duration 25600 wraps") << "25600" << 100 << 0 << "0";
        // Integer division drops the fraction toward zero, so -1 / 100 is 0. Rounding down would
        // give -1 and store 255.
        QTest::newRow("duration -1 truncates toward zero") << "-1" << 100 << 0 << "0";
        QTest::newRow("duration -100") << "-100" << 100 << 255 << "25500";
        // Parsed as -1 first and divided afterwards, so it stores 0; with divisor 1 the same text
        // stores 255.
        QTest::newRow("duration $FFFFFFFF is -1") << "$FFFFFFFF" << 100 << 0 << "0";
        QTest::newRow("duration of letters") << "abc" << 100 << 0 << "0";
        // -2147483648 / 100 is -21474836, whose low 8 bits are those of -20, that is 236 or 0xEC.
        // It reads back as 236 * 100 = 23600.
        QTest::newRow("duration, smallest number") << "-2147483648" << 100 << 0xEC << "23600";
        QTest::newRow("count 7") << "7" << 1 << 7 << "7";
        QTest::newRow("count 256 wraps") << "256" << 1 << 0 << "0";
        QTest::newRow("count 300 wraps") << "300" << 1 << 44 << "44";
        QTest::newRow("count -1") << "-1" << 1 << 255 << "255";
        QTest::newRow("count $FFFFFFFF") << "$FFFFFFFF" << 1 << 255 << "255";
        // 0x1FF is 511, and 511 - 256 = 255 remains in the low 8 bits.
        QTest::newRow("count 0x1FF") << "0x1FF" << 1 << 255 << "255";
    }
    void storedByte() {
        QFETCH(QString, text);
        QFETCH(int, divisor);
        QFETCH(int, byte);
        QFETCH(QString, back);
        // The same divisor has to be passed both ways. The trip is exact only for multiples of it
        // whose quotient lies in 0..255.
        const std::uint8_t stored = image::toByte(text.toStdString(), divisor);
        QCOMPARE(int(stored), byte);
        QCOMPARE(QString::fromStdString(image::fromByte(stored, divisor)), back);
    }

    // The transmit duration: minutes in steps of 5, byte 3.
    void transmitDuration_data() {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("back");
        QTest::newRow("initial 60") << "60" << 12 << "60";
        // 62 / 5 is 12 with the rest dropped, and 12 * 5 returns 60, so minutes between two steps
        // fall to the lower one.
        QTest::newRow("62 truncates") << "62" << 12 << "60";
        QTest::newRow("4") << "4" << 0 << "0";
        // 255 * 5 = 1275 is the top of the range; the next step, 1280, gives 256 and wraps to 0.
        QTest::newRow("1275, the largest") << "1275" << 255 << "1275";
        QTest::newRow("1280 wraps") << "1280" << 0 << "0";
        // -5 / 5 is -1, stored as 255, and comes back as the largest duration.
        QTest::newRow("-5") << "-5" << 255 << "1275";
        QTest::newRow("letters") << "мин" << 0 << "0";
        QTest::newRow("empty") << "" << 0 << "0";
    }
    void transmitDuration() {
        QFETCH(QString, minutes);
        QFETCH(int, byte);
        QFETCH(QString, back);
        Form form;
        form.set("Tr_len", minutes.toStdString());
        const image::Image image = form.encode();
        QCOMPARE(int(image[3]), byte);
        // The receiving form starts at "7", which is no multiple of 5 and so can never come out of
        // a stored byte. If decode left the field alone, the comparison would fail in every row.
        QCOMPARE(QString::fromStdString(Form().set("Tr_len", "7").decode(image).text("Tr_len")),
                 back);
    }
};

QTEST_GUILESS_MAIN(TestNumber)
#include "tst_number.moc"

// Inputs 3 and 4: bytes 235..240, the 0-->1 transition time before the 1-->0 one.

#include "form.h"

#include <QTest>

using namespace programmer;

using testing::bytes;
using testing::defaultImageWith;
using testing::Form;

// Covers two inputs that have only a pair of transition times and one action byte each, with no
// per-output records. Times are stored divided by 100, and an action list stores index i as 8 >>
// i, with 1-->0 in the high nibble. The encode rows change one control and look at one byte; the
// decode tests set bytes and read the controls.
class TestInputs34 : public QObject {
    Q_OBJECT

private slots:
    void initialForm() {
        // Four times of 100 stored as 1, then the two action bytes with every list at index 0,
        // which is 8 in each nibble.
        QCOMPARE(bytes(Form().encode(), 235, 240), QByteArray::fromHex("010101018888"));
    }

    void encode_data() {
        QTest::addColumn<QString>("name");
        // One column has to carry both time texts and list indexes, hence QVariant; encode() picks
        // the matching setter from the stored type.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("code");
        QTest::newRow("P3_l_h 500 first") << "P3_l_h" << QVariant("500") << 235 << 5;
        QTest::newRow("P3_l_l 1200 second") << "P3_l_l" << QVariant("1200") << 236 << 12;
        QTest::newRow("P4_l_h") << "P4_l_h" << QVariant("-100") << 237 << 255;
        QTest::newRow("P4_l_l") << "P4_l_l" << QVariant("150") << 238 << 1;
        // Index 3 gives 1 in the high nibble; the untouched 0-->1 list adds its default 8 in the
        // low one.
        QTest::newRow("P4_act_l transmit") << "P4_act_l" << QVariant(3) << 240 << 0x18;
        // The default 8 of the 1-->0 list stays in the high nibble, and index 1 gives 4 in the low
        // one.
        QTest::newRow("P3_act_h stop") << "P3_act_h" << QVariant(1) << 239 << 0x84;
    }
    void encode() {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(int, byte);
        QFETCH(int, code);
        Form form;
        // The type must be asked before converting: a list takes an int index, a time field takes
        // text, and "500" passed as an int would go to the wrong kind of control.
        if (value.typeId() == QMetaType::Int)
            form.set(name.toStdString(), value.toInt());
        else
            form.set(name.toStdString(), value.toString().toStdString());
        QCOMPARE(int(form.encode()[byte]), code);
    }

    void decodeTimes() {
        Form form;
        // Four different values, so that swapped positions would show. A stored 255 is read as
        // unsigned and gives 25500, not -100.
        form.decode(defaultImageWith({{235, 5}, {236, 12}, {237, 255}, {238, 0}}));
        QCOMPARE(form.text("P3_l_h"), "500");
        QCOMPARE(form.text("P3_l_l"), "1200");
        QCOMPARE(form.text("P4_l_h"), "25500");
        QCOMPARE(form.text("P4_l_l"), "0");
    }

    void decodeActions_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("fallBefore");
        QTest::addColumn<int>("riseBefore");
        QTest::addColumn<int>("fallAfter");
        QTest::addColumn<int>("riseAfter");
        QTest::newRow("239 = 0x00 keeps both") << 239 << 0x00 << 2 << 3 << 2 << 3;
        // 4 in the high nibble is index 1 and 1 in the low nibble is index 3.
        QTest::newRow("240 = 0x41") << 240 << 0x41 << 0 << 0 << 1 << 3;
        QTest::newRow("239 = 0xF0: last bit wins, low kept") << 239 << 0xF0 << 0 << 2 << 3 << 2;
        QTest::newRow("240 = 0x88") << 240 << 0x88 << 3 << 3 << 0 << 0;
        // Bits 8 and 4 are both set in the low nibble and the lower one wins, so 0-->1 goes from 3
        // to 1. The high nibble is empty and 1-->0 keeps its 1.
        QTest::newRow("239 = 0x0C") << 239 << 0x0C << 1 << 3 << 1 << 1;
    }
    void decodeActions() {
        QFETCH(int, byte);
        QFETCH(int, code);
        QFETCH(int, fallBefore);
        QFETCH(int, riseBefore);
        QFETCH(int, fallAfter);
        QFETCH(int, riseAfter);
        // The row's byte decides which input is prepared and checked: 239 belongs to P3, 240 to
        // P4.
        const std::string prefix = byte == 239 ? "P3" : "P4";
        Form form;
        form.set(prefix + "_act_l", fallBefore).set(prefix + "_act_h", riseBefore);
        form.decode(defaultImageWith({{byte, code}}));
        QCOMPARE(form.list(prefix + "_act_l"), fallAfter);
        QCOMPARE(form.list(prefix + "_act_h"), riseAfter);
    }
};

QTEST_GUILESS_MAIN(TestInputs34)
#include "tst_inputs34.moc"

// The five alarm blocks, bytes 135..234.

#include "form.h"

#include <QTest>

using namespace programmer;

using testing::bytes;
using testing::defaultImageWith;
using testing::Form;

namespace {

// Alarms count from 1 and take 20 bytes each: block(1) is 135, block(2) is 155 and block(5) is
// 215, whose last byte is 234.
constexpr int block(int alarm) {
    return 135 + 20 * (alarm - 1);
}
// Builds a control name of the alarm itself: alrm(2, "_d1") gives "Alrm2_d1".
std::string alrm(int alarm, const char* rest) {
    return "Alrm" + std::to_string(alarm) + rest;
}
// Builds a control name of one output of an alarm: out(3, 1, "_mode") gives "A3O1_mode".
std::string out(int alarm, int output, const char* rest) {
    return "A" + std::to_string(alarm) + "O" + std::to_string(output) + rest;
}

} // namespace

// The checks rest on one block layout. Offset 0 holds the enable bit 0x80 and the weekday bits,
// offsets 1 and 2 the hour and minute, and offset 3 the action code. Four output records of four
// bytes follow at offsets 4, 8, 12 and 16, each with a mode code, two pulse times in steps of 100
// ms and a count.
class TestAlarms : public QObject {
    Q_OBJECT

private slots:
    void initialForm() {
        const image::Image image = Form().encode();
        // The expected block is a zero head and time, action code 0x80 for list index 0, and then
        // four equal records 00 01 01 01.
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(bytes(image, block(k), block(k) + 19),
                     QByteArray::fromHex("00000080000101010001010100010101"
                                         "00010101"));
    }

    void enabledAlarmHead_data() {
        QTest::addColumn<int>("alarm");
        QTest::newRow("alarm 1") << 1;
        QTest::newRow("alarm 3") << 3;
        QTest::newRow("alarm 5") << 5;
    }
    void enabledAlarmHead() {
        QFETCH(int, alarm);
        Form form;
        form.set(alrm(alarm, "_en"), true)
            .set(alrm(alarm, "_d1"), true)
            .set(alrm(alarm, "_d7"), true);
        form.set(alrm(alarm, "_t"), "07:30").set(alrm(alarm, "_act"), 2);
        const image::Image image = form.encode();
        // C1 is 0x80 for enabled plus 0x40 for day 1 and 0x01 for day 7; 07 and 1E are 7 and 30,
        // and 20 is the code of action index 2.
        QCOMPARE(bytes(image, block(alarm), block(alarm) + 3), QByteArray::fromHex("C1071E20"));
        // Only this alarm's block changed.
        for (int k = 1; k <= 5; ++k)
            if (k != alarm)
                QCOMPARE(int(image[block(k)]), 0);
    }

    void weekdayBits() {
        for (int d = 1; d <= 7; ++d) {
            const image::Image image = Form().set(alrm(2, "_d") + std::to_string(d), true).encode();
            // Day d is bit 0x80 >> d, so day 1 is 0x40 and day 7 is 0x01. The alarm is left
            // disabled, so the day's bit is the whole byte.
            QCOMPARE(int(image[block(2)]), 0x80 >> d);
        }
    }

    void timeText_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("initial, blanks") << "  :  " << 0 << 0;
        QTest::newRow("blank before one digit") << " 7:05" << 7 << 5;
        QTest::newRow("leading zero") << "07:30" << 7 << 30;
        QTest::newRow("99:99 is not refused") << "99:99" << 99 << 99;
        QTest::newRow("both one digit") << " 7: 5" << 7 << 5;
        QTest::newRow("hour only") << "12:  " << 12 << 0;
    }
    void timeText() {
        QFETCH(QString, time);
        QFETCH(int, hour);
        QFETCH(int, minute);
        // The alarm is not enabled here, yet its time must still be written. Blanks count as no
        // digits, so "12:  " gives 12 and 0.
        const image::Image image = Form().set("Alrm4_t", time.toStdString()).encode();
        QCOMPARE(int(image[block(4) + 1]), hour);
        QCOMPARE(int(image[block(4) + 2]), minute);
    }

    // The time box shows each number right-aligned in two positions; a three-digit number
    // keeps its last two digits. Encoding the shown text gives the same hour and minute
    // for 0..99.
    void timeDecode_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("hourAgain");
        QTest::addColumn<int>("minuteAgain");
        QTest::newRow("7:5") << 7 << 5 << " 7: 5" << 7 << 5;
        QTest::newRow("23:45") << 23 << 45 << "23:45" << 23 << 45;
        QTest::newRow("0:0") << 0 << 0 << " 0: 0" << 0 << 0;
        // 200 is shown as its last two digits, "00", and so encodes as 0: numbers above 99 do not
        // survive the round trip.
        QTest::newRow("hour 200") << 200 << 0 << "00: 0" << 0 << 0;
        QTest::newRow("hour 105") << 105 << 59 << "05:59" << 5 << 59;
        QTest::newRow("minute 255") << 99 << 255 << "99:55" << 99 << 55;
    }
    void timeDecode() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, shown);
        QFETCH(int, hourAgain);
        QFETCH(int, minuteAgain);
        Form form;
        // The head byte needs 0x80, because a disabled alarm's time is not taken over from the
        // image.
        form.decode(
            defaultImageWith({{block(1), 0x80}, {block(1) + 1, hour}, {block(1) + 2, minute}}));
        QVERIFY(form.checked("Alrm1_en"));
        QCOMPARE(QString::fromStdString(form.text("Alrm1_t")), shown);
        const image::Image again = form.encode();
        QCOMPARE(int(again[block(1) + 1]), hourAgain);
        QCOMPARE(int(again[block(1) + 2]), minuteAgain);
    }

    // A disabled alarm keeps its weekdays and time; encoding again writes them back.
    void disabledAlarmKeepsDaysAndTime() {
        Form form;
        form.set("Alrm2_en", true)
            .set("Alrm2_t", "12:34")
            .set("Alrm2_d2", true)
            .set("Alrm2_d6", true);
        // 0x41 carries days 1 and 7 without the enable bit, and the time bytes say 5 and 6. Only
        // the enable box may change; the days and time set above must stay.
        form.decode(defaultImageWith({{block(2), 0x41}, {block(2) + 1, 5}, {block(2) + 2, 6}}));
        QVERIFY(!form.checked("Alrm2_en"));
        QCOMPARE(form.text("Alrm2_t"), "12:34");
        QVERIFY(form.checked("Alrm2_d2"));
        QVERIFY(!form.checked("Alrm2_d1"));
        const image::Image again = form.encode();
        // The first 22 is 0x20 for day 2 plus 0x02 for day 6, with the enable bit now clear; 0C is
        // hour 12, and the second 22 is minute 34.
        QCOMPARE(bytes(again, block(2), block(2) + 2), QByteArray::fromHex("22"
                                                                           "0C"
                                                                           "22"));
    }

    void enabledAlarmTakesDays() {
        Form form;
        form.set("Alrm5_d3", true);
        // With the enable bit set the weekdays are replaced, not merged: 0xC1 brings days 1 and 7
        // and clears the day 3 set before.
        form.decode(defaultImageWith({{block(5), 0xC1}}));
        QVERIFY(form.checked("Alrm5_en"));
        QVERIFY(form.checked("Alrm5_d1"));
        QVERIFY(!form.checked("Alrm5_d3"));
        QVERIFY(form.checked("Alrm5_d7"));
    }

    void actionEncode_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        QTest::newRow("per-output") << 0 << 0x80;
        QTest::newRow("transmit") << 3 << 0x10;
    }
    void actionEncode() {
        QFETCH(int, index);
        QFETCH(int, code);
        QCOMPARE(int(Form().set("Alrm3_act", index).encode()[block(3) + 3]), code);
    }

    void actionDecode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // 0x90 has the bits of index 0 (0x80) and index 3 (0x10); the lower bit wins, so the
        // result is 3.
        QTest::newRow("0x90") << 0x90 << 0 << 3;
        QTest::newRow("0x80") << 0x80 << 2 << 0;
        QTest::newRow("0x00 keeps 2") << 0x00 << 2 << 2;
        QTest::newRow("low bits only keep 1") << 0x0F << 1 << 1;
    }
    void actionDecode() {
        QFETCH(int, code);
        QFETCH(int, before);
        QFETCH(int, after);
        Form form;
        // These starting values differ from what the image holds for output 2, so the checks below
        // can tell a record that was read from one that was skipped.
        form.set("Alrm1_act", before).set("A1O2_mode", 3).set("A1O2_ll", "7700");
        // Output 2: "Перевести в 0", 300 ms.
        form.decode(
            defaultImageWith({{block(1) + 3, code}, {block(1) + 8, 0x80}, {block(1) + 9, 3}}));
        QCOMPARE(form.list("Alrm1_act"), after);
        // The records are read only when the list stands at index 0 after the decode.
        QCOMPARE(form.list("A1O2_mode"), after == 0 ? 1 : 3);
        QCOMPARE(form.text("A1O2_ll"), after == 0 ? "300" : "7700");
    }

    void modeDecode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mode");
        QTest::newRow("0x00") << 0x00 << 0;
        QTest::newRow("0x08 low bits mean nothing") << 0x08 << 0;
        QTest::newRow("0x20") << 0x20 << 3;
    }
    void modeDecode() {
        QFETCH(int, code);
        QFETCH(int, mode);
        Form form;
        form.set("A4O3_mode", 3);
        // Offset 12 is the record of output 3 (4 * 3). The default image has action code 0x80,
        // which puts the list at index 0, so the records are read even though the alarm's head
        // byte is 0.
        form.decode(defaultImageWith({{block(4) + 12, code}}));
        QCOMPARE(form.list("A4O3_mode"), mode);
    }

    void recordsEncode() {
        Form form;
        form.set("Alrm1_act", 1); // records are written behind a state switch too
        form.set("A1O2_mode", 4).set("A1O2_ll", "150").set("A1O2_lh", "25500").set("A1O2_n", "300");
        form.set("A1O4_mode", 2).set("A1O4_ll", "-100").set("A1O4_lh", "50").set("A1O4_n", "x");
        const image::Image image = form.encode();
        // Mode 4 is 0x10, 150 ms is cut down to 1 step, 25500 ms is 255 steps, and the count 300
        // keeps its low byte, 300 - 256 = 44 = 0x2C.
        QCOMPARE(bytes(image, block(1) + 8, block(1) + 11), QByteArray::fromHex("1001FF2C"));
        // Mode 2 is 0x40, -100 ms is -1 step and wraps to FF, 50 ms is less than one step and
        // gives 0, and text that is no number gives 0.
        QCOMPARE(bytes(image, block(1) + 16, block(1) + 19), QByteArray::fromHex("40FF0000"));
    }

    void recordsDecode() {
        Form form;
        // Every list and count starts at a value the image does not hold for that output or must
        // reset, except where mode 4 is itself the expected result for output 3.
        for (int n = 1; n <= 4; ++n)
            form.set(out(3, n, "_mode"), 4).set(out(3, n, "_n"), "99");
        image::Image image = defaultImageWith({});
        for (int n = 1; n <= 4; ++n) {
            const int r = block(3) + 4 * n;
            // Outputs 1 to 3 get 0x40, 0x20 and 0x10, which are modes 2, 3 and 4. Output 4 gets no
            // bit and must fall back to mode 0.
            image[r] = static_cast<std::uint8_t>(n == 4 ? 0 : 0x80 >> n);
            image[r + 1] = static_cast<std::uint8_t>(n);
            image[r + 2] = 255;
            image[r + 3] = static_cast<std::uint8_t>(10 * n);
        }
        form.decode(image);
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(form.list(out(3, n, "_mode")), n == 4 ? 0 : n + 1);
            // Pulse times are shown in milliseconds, so byte n reads as 100 * n and 255 as 25500,
            // while the count is shown unscaled.
            QCOMPARE(form.text(out(3, n, "_ll")), std::to_string(100 * n));
            QCOMPARE(form.text(out(3, n, "_lh")), "25500");
            QCOMPARE(form.text(out(3, n, "_n")), std::to_string(10 * n));
        }
    }
};

QTEST_GUILESS_MAIN(TestAlarms)
#include "tst_alarms.moc"

// What the device will hold for the text of each kind of edit box, and why it differs.
#include "image/codec.h"
#include "image/held_value.h"

#include <QtTest>

using namespace programmer::image;

// Lets a test table column carry a HeldReason, which addColumn and QFETCH need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(HeldReason)

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// The alarm time box's field and the enable box of alarm `k`.
std::string& alarmTime(Settings& s, int k) {
    // `k` counts from 1 as the control names do, so 2 reaches alarms[1], the box Alrm2_t; 0 would
    // be out of range. The result is a reference, and assigning to it changes `s`.
    return s.alarms[std::size_t(k - 1)].time;
}

} // namespace

// The first tests judge one text at a time through heldValue; the later ones go through a whole
// Settings or an encoded image, and one of them checks the judgement against what the codec really
// stores.
class TestHeldValue : public QObject {
    Q_OBJECT
private slots:
    void heldValueOfATypedText_data();
    void heldValueOfATypedText();
    void rangeOfAControl_data();
    void rangeOfAControl();
    void reasonSaysTheRangeAndTheStep();
    void defaultFormHoldsEveryValue();
    void listsTheBoxesThatDoNotFit();
    void alarmTimeCountsOnlyWhileEnabled();
    void impossibleAlarmTimesOfAnImage();
};

// For number boxes the held value is the text divided by the step, cut to the low byte or bytes
// and multiplied back. A row names the first thing that keeps the text from being held as typed.
void TestHeldValue::heldValueOfATypedText_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("held");
    QTest::addColumn<HeldReason>("reason");

    // Builds the row name from control and text, so that a failure shows which pair broke.
    const auto row = [](const char* control, const char* text, const char* held,
                        HeldReason reason) {
        QTest::addRow("%s \"%s\"", control, text)
            << QString::fromUtf8(control) << QString::fromUtf8(text) << QString::fromUtf8(held)
            << reason;
    };
    using R = HeldReason;
    // A duration of an output record: steps of 100 ms, one byte.
    row("P1O1l_ll", "100", "100", R::Fits);
    // 255 steps of 100 is the most one byte can hold; 25600 is 256 steps, whose low byte is 0.
    row("P1O1l_ll", "25500", "25500", R::Fits);
    row("P1O1l_ll", "25600", "0", R::AboveRange);
    // 30000 / 100 = 300 steps, 300 - 256 = 44, and 44 * 100 = 4400.
    row("P1O1l_ll", "30000", "4400", R::AboveRange);
    row("P1O1l_ll", "150", "100", R::NotAStep);
    row("P1O1l_ll", "101", "100", R::NotAStep);
    row("P1O1l_ll", "99", "0", R::NotAStep);
    row("P1O1l_ll", "0", "0", R::Fits);
    // Division truncates toward zero, so -1 / 100 is 0 and nothing wraps, yet the reason is still
    // the sign. In the next row -100 gives -1 step, stored as 255, hence 25500.
    row("P1O1l_ll", "-1", "0", R::BelowZero);
    row("P1O1l_ll", "-100", "25500", R::BelowZero);
    row("P1O1l_ll", "", "0", R::NotANumber);
    row("P1O1l_ll", "abc", "0", R::NotANumber);
    row("P1O1l_ll", "1e3", "0", R::NotANumber);
    // Blanks before the number are accepted, blanks after it make the text no number at all.
    row("P1O1l_ll", " 200", "200", R::Fits);
    row("P1O1l_ll", "200 ", "0", R::NotANumber);
    // Too large for 32 bits, and held as 0 instead of being wrapped: the low-byte rule would give
    // 59999999999 steps, low byte 255, so 25500. The reason still tells the direction.
    row("P1O1l_ll", "5999999999999", "0", R::AboveRange);
    row("P1O1l_ll", "-5999999999999", "0", R::BelowZero);
    row("A3O2_lh", "150", "100", R::NotAStep);
    // A count: steps of 1, one byte; hexadecimal text is a number too.
    row("P1O1l_n", "255", "255", R::Fits);
    row("P1O1l_n", "256", "0", R::AboveRange);
    row("P1O1l_n", "300", "44", R::AboveRange);
    row("P1O1l_n", "-1", "255", R::BelowZero);
    row("P1O1l_n", "0x10", "16", R::Fits);
    row("P4O4h_n", "", "0", R::NotANumber);
    // Transition times of every page.
    row("P1_l_l", "30000", "4400", R::AboveRange);
    row("P11_l_h", "25500", "25500", R::Fits);
    row("P2_l_h", "150", "100", R::NotAStep);
    row("P3_l_l", "25600", "0", R::AboveRange);
    row("P4_l_h", "-100", "25500", R::BelowZero);
    // The transmit time: steps of 5 minutes.
    row("Tr_len", "60", "60", R::Fits);
    // 62 / 5 truncates to 12 steps, which is 60.
    row("Tr_len", "62", "60", R::NotAStep);
    row("Tr_len", "1275", "1275", R::Fits);
    row("Tr_len", "1280", "0", R::AboveRange);
    // 1300 / 5 = 260 steps, low byte 4, so 20 minutes.
    row("Tr_len", "1300", "20", R::AboveRange);
    row("Tr_len", "-5", "1275", R::BelowZero);
    // The frequency limits: steps of 4 Hz, two bytes.
    row("Fr_l", "1000", "1000", R::Fits);
    row("Fr_l", "1001", "1000", R::NotAStep);
    // 65535 steps of 4 Hz fill both bytes; 262144 is 65536 steps and wraps to 0.
    row("Fr_h", "262140", "262140", R::Fits);
    row("Fr_h", "262144", "0", R::AboveRange);
    // The frequency hold times count quarter seconds; the packet limits are durations.
    row("Fr_on_l", "255", "255", R::Fits);
    row("Fr_off_l", "256", "0", R::AboveRange);
    row("Pulse_l", "150", "100", R::NotAStep);
    row("PP_num", "x", "0", R::NotANumber);
    row("P1O2PP_ll", "25600", "0", R::AboveRange);
    // The alarm time box.
    row("Alrm1_t", "07:30", " 7:30", R::Fits);
    row("Alrm1_t", "23:59", "23:59", R::Fits);
    row("Alrm1_t", "00:00", " 0: 0", R::Fits);
    // An impossible time is held as typed, since 24 fits in a byte; only the reason marks it.
    row("Alrm2_t", "24:00", "24: 0", R::ImpossibleTime);
    row("Alrm2_t", "23:60", "23:60", R::ImpossibleTime);
    row("Alrm5_t", "25:99", "25:99", R::ImpossibleTime);
    // The hour "7 " ends in a blank, so it is no number and becomes 0, while the minutes survive.
    row("Alrm1_t", "7 :30", " 0:30", R::IncompleteTime);
    row("Alrm1_t", "  :  ", " 0: 0", R::IncompleteTime);
}

void TestHeldValue::heldValueOfATypedText() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, held);
    QFETCH(HeldReason, reason);
    const HeldValue value = heldValue(control.toStdString(), text.toStdString());
    QCOMPARE(qt(value.held), held);
    QCOMPARE(value.reason, reason);
    // fits() has to agree with the reason in each row, so callers may use either.
    QCOMPARE(value.fits(), reason == HeldReason::Fits);
}

// The largest value is the step times the largest stored number: 255 * 100 = 25500 for one byte,
// 65535 * 4 = 262140 for the two bytes of a frequency.
void TestHeldValue::rangeOfAControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<qint64>("largest");
    QTest::newRow("duration") << "P2O3h_ll" << qint64(100) << qint64(25500);
    QTest::newRow("count") << "A1O1_n" << qint64(1) << qint64(255);
    QTest::newRow("transmit time") << "Tr_len" << qint64(5) << qint64(1275);
    QTest::newRow("frequency") << "Fr_l" << qint64(4) << qint64(262140);
    QTest::newRow("quarter seconds") << "Fr_on_l" << qint64(1) << qint64(255);
}

void TestHeldValue::rangeOfAControl() {
    QFETCH(QString, control);
    QFETCH(qint64, step);
    QFETCH(qint64, largest);
    const HeldValue value = heldValue(control.toStdString(), "-1"); // a value that does not fit
    QCOMPARE(value.step, step);
    QCOMPARE(value.largest, largest);
}

// heldSentence quotes the held value around the reason, reasonText gives the reason alone and is
// empty when the text fits. The unit is optional, and the reasons without a range or step read the
// same without it.
void TestHeldValue::reasonSaysTheRangeAndTheStep() {
    QCOMPARE(qt(heldSentence(heldValue("P1_l_l", "30000"), "ms")),
             QStringLiteral("Устройство сохранит «4400»: больше наибольшего значения (от 0 до "
                            "25500 ms)."));
    QCOMPARE(qt(reasonText(heldValue("Tr_len", "62"), "мин")),
             QStringLiteral("не кратно шагу 5 мин"));
    QCOMPARE(qt(reasonText(heldValue("Tr_len", "abc"))), QStringLiteral("не целое число"));
    QCOMPARE(qt(reasonText(heldValue("Tr_len", "-5"))), QStringLiteral("меньше нуля"));
    QVERIFY(reasonText(heldValue("Tr_len", "60")).empty());
    QVERIFY(heldSentence(heldValue("Alrm1_t", "25:99")).find("25:99") != std::string::npos);
}

// The default alarm times are blank, which heldValue alone would call incomplete; the list stays
// empty because the alarms start disabled.
void TestHeldValue::defaultFormHoldsEveryValue() {
    QVERIFY(unheldValues(Settings{}).empty());
}

void TestHeldValue::listsTheBoxesThatDoNotFit() {
    Settings s;
    s.input1.events12.fall.time = "30000";
    s.input1.mode = kPacketMode; // a box of another mode is judged as well
    s.input1.freqLow = "1001";
    // Outputs count from 0 here, so outputs[2] is the box P4O3h_n; 300 is held as 300 - 256 = 44.
    s.input2.events34.rise.reaction.outputs[2].count = "300";
    const std::vector<UnheldValue> found = unheldValues(s);
    // A wrong size ends the test here, before the indexing below could run past the vector. The
    // entries are expected in page order, not in the order of assignment.
    QCOMPARE(found.size(), std::size_t(3));
    QCOMPARE(qt(found[0].name), QStringLiteral("P1_l_l"));
    QCOMPARE(qt(found[0].text), QStringLiteral("30000"));
    QCOMPARE(qt(found[0].value.held), QStringLiteral("4400"));
    QCOMPARE(qt(std::string(found[0].captions.page)), QStringLiteral("Вход 1"));
    QCOMPARE(qt(found[1].name), QStringLiteral("Fr_l"));
    QCOMPARE(qt(found[2].name), QStringLiteral("P4O3h_n"));
    QCOMPARE(qt(std::string(found[2].captions.group)), QStringLiteral("Выход 3 : "));
    QCOMPARE(found[2].value.reason, HeldReason::AboveRange);
    // What the list says the device holds is what the codec stores.
    Settings stored;
    // Only the transition time and the count are compared after the round trip: in packet mode
    // bytes 36 to 41 carry the packet limits, so Fr_l is not in the image.
    decode(encode(s), stored);
    QCOMPARE(qt(stored.input1.events12.fall.time), QStringLiteral("4400"));
    QCOMPARE(qt(stored.input2.events34.rise.reaction.outputs[2].count), QStringLiteral("44"));
}

// The same "25:99" is passed over while alarm 2 is disabled and reported once it is enabled, so
// the result hangs on the enable box as well as on the text.
void TestHeldValue::alarmTimeCountsOnlyWhileEnabled() {
    Settings s;
    alarmTime(s, 2) = "25:99";
    QVERIFY(unheldValues(s).empty());
    s.alarms[1].enabled = true;
    const std::vector<UnheldValue> found = unheldValues(s);
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(qt(found[0].name), QStringLiteral("Alrm2_t"));
    QCOMPARE(found[0].value.reason, HeldReason::ImpossibleTime);
    // An enabled alarm without a time would fire at 0:00.
    alarmTime(s, 2) = "  :  ";
    QCOMPARE(unheldValues(s).at(0).value.reason, HeldReason::IncompleteTime);
}

// Works on the bytes of the image, where values can stand that no two-digit text could express.
// Alarm 1 keeps its valid 07:30 and must not be listed.
void TestHeldValue::impossibleAlarmTimesOfAnImage() {
    Settings s;
    s.alarms[0].enabled = true;
    s.alarms[0].time = "07:30";
    s.alarms[3].enabled = true;
    s.alarms[3].time = "12:00";
    Image image = encode(s);
    QVERIFY(impossibleAlarmTimes(image).empty());
    // Alarm 4's hour byte at 255: the form would show "55", the image holds 255.
    const std::vector<std::size_t> hourBytes{136, 156, 176, 196, 216};
    // The list is indexed from 0 and its entries lie 20 bytes apart, so alarm 4 is at 136 + 3 * 20
    // = 196. The minute stays 0 from the encoded "12:00".
    image[hourBytes[3]] = 255;
    image[hourBytes[1]] = 255; // alarm 2 is disabled: never fires
    const std::vector<ImpossibleAlarmTime> found = impossibleAlarmTimes(image);
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found[0].alarm, 4);
    QCOMPARE(found[0].hour, 255);
    QCOMPARE(found[0].minute, 0);
}

// Runs without an application object, so a test added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestHeldValue)
#include "tst_held_value.moc"

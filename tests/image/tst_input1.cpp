// Input 1: the mode and enable bits of byte 4, bytes 5..41 in each of its three modes and the
// second event pair at 73..103.

#include "form.h"

#include <QTest>

using namespace programmer;

using testing::bytes;
using testing::defaultImageWith;
using testing::Form;

namespace {

// Every control of `names` set to a value of its kind: lists to `index` (within every list),
// edits to `text`.
void setAll(Form& form, const QStringList& names, int index, const char* text) {
    // Taken once, before the changes: it serves only to tell lists from edits, and setting a value
    // does not alter its kind.
    const QMap<QString, QVariant> values = form.values();
    for (const QString& name : names) {
        // Check boxes are neither Int nor QString and keep their state, as does a name that is not
        // in the map.
        if (values[name].typeId() == QMetaType::Int)
            form.set(name.toStdString(), index);
        else if (values[name].typeId() == QMetaType::QString)
            form.set(name.toStdString(), text);
    }
}

// The controls that only one mode of input 1 carries (the transition times of events 1 and 2
// travel in every mode, so they belong to none).
const QString kNormal = QStringLiteral(
    R"(P1_act_[lh]|P1O\d_mode_[lh]|P1O\d[lh]_(ll|lh|n)|P11_act_[lh]|P3O\d_mode_[lh]|P3O\d[lh]_(ll|lh|n))");
// The mode lists end in fron and frof, the durations and counts carry fr_on and fr_off, hence the
// two different alternations. Tests join these patterns with "|".
const QString kFrequency = QStringLiteral(
    R"(Fr_(l|h|on_l|off_l)|P1_act_fr_o(n|ff)|P1O\d_mode_fr(on|of)|P1O\dfr_o(n|ff)_(ll|lh|n))");
// The optional 1 covers both limits of a range, Pulse_l and Pulse_l1.
const QString kPacket =
    QStringLiteral(R"(Pulse_l1?|Pause_l1?|PP_num|P1_act_PP|P1O\d(_mode_PP|PP_(ll|lh|n)))");

} // namespace

// The tests set controls on a Form and check the encoded bytes, or decode an image into a Form
// whose controls were first given other values, so that a control left untouched shows. bytes()
// includes both of its end positions.
class TestInput1 : public QObject {
    Q_OBJECT

private slots:
    void normalModeDefaults() {
        const image::Image image = Form().encode();
        // The mask drops the two lowest bits; what remains is the normal mode bit 0x80 with both
        // enable bits, 0x08 and 0x04, clear.
        QCOMPARE(image[4] & 0xFC, 0x80);
        // Two transition times of one step each, the action byte with both sides at index 0, and
        // the mode byte of output 1.
        QCOMPARE(bytes(image, 5, 8), QByteArray::fromHex("01018800"));
        // The output records are 7 bytes long from byte 8: a mode byte, then six values. This loop
        // checks the values, at 9 to 14, 16 to 21, 23 to 28 and 30 to 35.
        for (int n = 0; n < 4; ++n)
            QCOMPARE(bytes(image, 9 + 7 * n, 14 + 7 * n), QByteArray::fromHex("010101010101"));
        QCOMPARE(bytes(image, 36, 41), QByteArray(6, '\0'));
        QCOMPARE(bytes(image, 73, 75), QByteArray::fromHex("020288"));
        // The second event pair has the same layout 68 bytes further on, so its four records must
        // equal those of the first.
        QCOMPARE(bytes(image, 76, 103), bytes(image, 8, 35));
    }

    void frequencyModeDefaults() {
        const image::Image image = Form().set("Port1_mode", 1).encode();
        QCOMPARE(image[4] & 0xE0, 0x40);
        QCOMPARE(int(image[7]), 0x88);
        // The limits are stored low byte first in steps of 4 Hz: 0x00FA is 250, so 1000 Hz, and
        // 0x01F4 is 500, so 2000 Hz. The two hold times follow, one byte each.
        QCOMPARE(bytes(image, 36, 41), QByteArray::fromHex("FA00F4010101"));

        Form decoded;
        // None of these is a default, so the checks below pass only if decode writes the boxes.
        decoded.set("Fr_l", "4").set("Fr_h", "8").set("Fr_on_l", "9").set("Fr_off_l", "9");
        decoded.decode(image);
        QCOMPARE(decoded.list("Port1_mode"), 1);
        QCOMPARE(decoded.text("Fr_l"), "1000");
        QCOMPARE(decoded.text("Fr_h"), "2000");
        QCOMPARE(decoded.text("Fr_on_l"), "1");
        QCOMPARE(decoded.text("Fr_off_l"), "1");
    }

    void packetModeDefaults() {
        const image::Image image = Form().set("Port1_mode", 2).encode();
        QCOMPARE(image[4] & 0xE0, 0x20);
        // Only the high nibble is used in this mode, as there is one action list instead of two.
        QCOMPARE(int(image[7]), 0x80);
        for (int n = 0; n < 4; ++n) {
            // A packet record has one side: the mode byte and three values, then three zero bytes
            // to keep the length of 7.
            QCOMPARE(bytes(image, 8 + 7 * n, 14 + 7 * n), QByteArray::fromHex("00010101000000"));
        }
        // The packet count, the four duration limits in steps of 100 ms, and a closing zero byte.
        QCOMPARE(bytes(image, 36, 41), QByteArray::fromHex("030404060600"));
    }

    // Stored is the number of 4 Hz steps, low byte first. 1001 and 1003 both truncate to 250, and
    // -4 becomes -1 step, stored as FFFF and read back as 262140.
    void frequencyLimits_data() {
        QTest::addColumn<QString>("hz");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("back");
        QTest::newRow("1000") << "1000" << QByteArray::fromHex("FA00") << "1000";
        QTest::newRow("1001 truncates") << "1001" << QByteArray::fromHex("FA00") << "1000";
        QTest::newRow("1003 truncates") << "1003" << QByteArray::fromHex("FA00") << "1000";
        QTest::newRow("2000") << "2000" << QByteArray::fromHex("F401") << "2000";
        QTest::newRow("largest") << "262140" << QByteArray::fromHex("FFFF") << "262140";
        QTest::newRow("262144 wraps") << "262144" << QByteArray::fromHex("0000") << "0";
        QTest::newRow("-4") << "-4" << QByteArray::fromHex("FFFF") << "262140";
        // $ marks hexadecimal: 0x400 is 1024, which makes 256 steps, low byte 0 and high byte 1.
        // It comes back in decimal.
        QTest::newRow("hex") << "$400" << QByteArray::fromHex("0001") << "1024";
    }
    // Both limits get the same text, so a single expected pair of bytes checks the low limit at 36
    // and the high one at 38.
    void frequencyLimits() {
        QFETCH(QString, hz);
        QFETCH(QByteArray, stored);
        QFETCH(QString, back);
        Form form;
        form.set("Port1_mode", 1).set("Fr_l", hz.toStdString()).set("Fr_h", hz.toStdString());
        const image::Image image = form.encode();
        QCOMPARE(bytes(image, 36, 37), stored);
        QCOMPARE(bytes(image, 38, 39), stored);
        Form decoded;
        decoded.decode(image);
        QCOMPARE(QString::fromStdString(decoded.text("Fr_l")), back);
        QCOMPARE(QString::fromStdString(decoded.text("Fr_h")), back);
    }

    // The records carry "при пропадании" high and "при появлении" low, the reverse of the
    // action byte.
    void frequencyRecordsCrossTheActionByte() {
        Form form;
        form.set("Port1_mode", 1).set("P1O2_mode_frof", 2).set("P1O2_mode_fron", 4);
        form.set("P1_act_fr_on", 2).set("P1_act_fr_off", 1);
        form.set("P1O2fr_off_ll", "300").set("P1O2fr_on_ll", "900");
        const image::Image image = form.encode();
        // A list index becomes one bit of a nibble, 0 as 8, 1 as 4, 2 as 2. P1_act_fr_on at 2
        // gives the high nibble 2, P1_act_fr_off at 1 the low nibble 4.
        QCOMPARE(int(image[7]), 0x24);
        // Byte 15 is 8 + 7, the mode byte of output 2. Here index 0 is no bit at all, 2 gives 4
        // and 4 gives 1; frof fills the high nibble, fron the low one.
        QCOMPARE(int(image[15]), 0x41);
        // The values follow the nibbles: the "off" side takes the first three bytes after the mode
        // byte, the "on" side the next three, so 300 and 900 land at 16 and 19.
        QCOMPARE(int(image[16]), 3);
        QCOMPARE(int(image[19]), 9);

        Form decoded;
        decoded.set("P1O2_mode_frof", 1).set("P1O2_mode_fron", 1);
        // Only the mode and one record change; byte 7 keeps its default 0x88, which puts both
        // action lists at index 0, so both sides of the record are read.
        decoded.decode(defaultImageWith({{4, 0x40}, {15, 0x41}}));
        QCOMPARE(decoded.list("P1_act_fr_on"), 0);
        QCOMPARE(decoded.list("P1_act_fr_off"), 0);
        QCOMPARE(decoded.list("P1O2_mode_frof"), 2);
        QCOMPARE(decoded.list("P1O2_mode_fron"), 4);
    }

    // Each side's records are read only when the action list that owns them stands at
    // index 0: the "при пропадании" records follow P1_act_fr_off although they sit in the high
    // nibbles.
    void frequencyRecordsFollowTheirOwnActionList_data() {
        // In the action byte the high nibble belongs to "on" and the low one to "off". 0x48
        // therefore moves "on" to index 1 and leaves "off" at 0, and only the "off" records may be
        // read.
        QTest::addColumn<int>("actionByte");
        QTest::addColumn<bool>("offDecoded");
        QTest::addColumn<bool>("onDecoded");
        QTest::newRow("both per-output") << 0x88 << true << true;
        QTest::newRow("on switches") << 0x48 << true << false;
        QTest::newRow("off switches") << 0x84 << false << true;
    }
    void frequencyRecordsFollowTheirOwnActionList() {
        QFETCH(int, actionByte);
        QFETCH(bool, offDecoded);
        QFETCH(bool, onDecoded);
        Form form;
        setAll(form, Form::names(kFrequency), 3, "7700");
        // setAll has put these two lists at 3 as well. With both at 0 beforehand, a side can be
        // skipped only because of the action byte in the image.
        form.set("P1_act_fr_on", 0).set("P1_act_fr_off", 0);
        form.decode(defaultImageWith({{4, 0x40}, {7, actionByte}}));
        for (int n = 1; n <= 4; ++n) {
            const std::string o = "P1O" + std::to_string(n);
            // A side that is read takes the defaults of the image, mode 0, 100 ms and a count of
            // 1; a side that is skipped keeps the 3 and "7700" from above.
            QCOMPARE(form.list(o + "_mode_frof"), offDecoded ? 0 : 3);
            QCOMPARE(form.text(o + "fr_off_ll"), offDecoded ? "100" : "7700");
            QCOMPARE(form.list(o + "_mode_fron"), onDecoded ? 0 : 3);
            QCOMPARE(form.text(o + "fr_on_n"), onDecoded ? "1" : "7700");
        }
    }

    // The two mode lists run through 1 to 4 and 3 to 0, and most values differ by output and side,
    // so records that change places in the codec do not pass. The action lists stay at index 0,
    // without which the records would not be read.
    void frequencyModeRoundTrip() {
        Form form;
        form.set("Port1_mode", 1);
        for (int n = 1; n <= 4; ++n) {
            const std::string o = "P1O" + std::to_string(n);
            form.set(o + "_mode_frof", n).set(o + "_mode_fron", 4 - n);
            form.set(o + "fr_off_ll", std::to_string(100 * n)).set(o + "fr_off_lh", "2500");
            form.set(o + "fr_off_n", std::to_string(10 + n));
            form.set(o + "fr_on_ll", std::to_string(1000 * n)).set(o + "fr_on_lh", "0");
            form.set(o + "fr_on_n", std::to_string(20 + n));
        }
        Form decoded;
        // No edit box of the source holds "5", so a text that decode forgets to write shows up in
        // the comparison.
        setAll(decoded, Form::names(kFrequency), 2, "5");
        decoded.decode(form.encode());
        for (const QString& name : Form::names(R"(P1O\d(_mode_fr(on|of)|fr_o(n|ff)_(ll|lh|n)))"))
            QCOMPARE(decoded.values()[name], form.values()[name]);
    }

    // Mixes values that fit with some that do not: on the way back the count 300 turns into 44,
    // the 150 ms into 100, and -100 into 25500.
    void packetModeRoundTrip() {
        Form form;
        form.set("Port1_mode", 2).set("PP_num", "300").set("Pulse_l", "150").set("Pulse_l1", "700");
        form.set("Pause_l", "25500").set("Pause_l1", "-100").set("P1O3_mode_PP", 3);
        form.set("P1O3PP_ll", "1200");
        const image::Image image = form.encode();
        // The limits alternate: pulses at 37 and 39, pauses at 38 and 40. 2c is 300 - 256 = 44, 01
        // is 150 ms truncated, 07 is 700 ms, and both pauses become ff, 25500 as 255 steps and
        // -100 as -1.
        QCOMPARE(bytes(image, 36, 41), QByteArray::fromHex("2c01ff07ff00"));
        // Byte 22 is 8 + 2 * 7, the mode byte of output 3; index 3 gives 2 in the high nibble. The
        // byte after it holds 1200 ms as 12 steps.
        QCOMPARE(int(image[22]), 0x20);
        QCOMPARE(int(image[23]), 12);

        Form decoded;
        decoded.decode(image);
        QCOMPARE(decoded.text("PP_num"), "44");
        QCOMPARE(decoded.text("Pulse_l"), "100");
        QCOMPARE(decoded.text("Pulse_l1"), "700");
        QCOMPARE(decoded.text("Pause_l"), "25500");
        QCOMPARE(decoded.text("Pause_l1"), "25500");
        QCOMPARE(decoded.list("P1O3_mode_PP"), 3);
        QCOMPARE(decoded.text("P1O3PP_ll"), "1200");
    }

    // The mode bits have a rank: 0x80 wins over the rest, then 0x40, and anything else is packet
    // mode, even with 0x20 clear. The enable bits 0x08 and 0x04 are read in whichever mode, and
    // the remaining bits of 0x9F change nothing.
    void byte4Decode_data() {
        QTest::addColumn<int>("byte4");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("enableFall");
        QTest::addColumn<bool>("enableRise");
        QTest::newRow("0x80 normal") << 0x80 << 0 << false << false;
        QTest::newRow("0xC0 normal wins") << 0xC0 << 0 << false << false;
        QTest::newRow("0x40 frequency") << 0x40 << 1 << false << false;
        QTest::newRow("0x60 frequency over packet") << 0x60 << 1 << false << false;
        QTest::newRow("0x20 packet") << 0x20 << 2 << false << false;
        QTest::newRow("0x00 packet") << 0x00 << 2 << false << false;
        QTest::newRow("0x88 Enable11l") << 0x88 << 0 << true << false;
        QTest::newRow("0x04 Enable11h, packet") << 0x04 << 2 << false << true;
        QTest::newRow("0x9F") << 0x9F << 0 << true << true;
    }
    void byte4Decode() {
        QFETCH(int, byte4);
        QFETCH(int, mode);
        QFETCH(bool, enableFall);
        QFETCH(bool, enableRise);
        Form form;
        // Starts from a state that differs from the expected one: mode 1 when 0 is expected, mode
        // 0 when 1 or 2 is, and both boxes inverted. A decode that leaves a control alone
        // therefore fails.
        form.set("Port1_mode", 1 - (mode > 0))
            .set("Enable11l", !enableFall)
            .set("Enable11h", !enableRise);
        form.decode(defaultImageWith({{4, byte4}}));
        QCOMPARE(form.list("Port1_mode"), mode);
        QCOMPARE(form.checked("Enable11l"), enableFall);
        QCOMPARE(form.checked("Enable11h"), enableRise);
    }

    // The whole byte is compared, so an enable box may add its own bit to the 0x80 of normal mode
    // and nothing else.
    void enableBitsEncode() {
        QCOMPARE(int(Form().set("Enable11l", true).encode()[4]), 0x88);
        QCOMPARE(int(Form().set("Enable11h", true).encode()[4]), 0x84);
    }

    // A decode sets the controls of the image's mode only; the transition times of both event
    // pairs travel in every mode.
    void otherModesKeepTheirControls_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("untouched");
        QTest::newRow("frequency image") << 1 << kNormal + "|" + kPacket;
        QTest::newRow("packet image") << 2 << kNormal + "|" + kFrequency;
        QTest::newRow("normal image") << 0 << kFrequency + "|" + kPacket;
    }
    void otherModesKeepTheirControls() {
        QFETCH(int, mode);
        QFETCH(QString, untouched);
        Form source;
        setAll(source, Form::names(kNormal + "|" + kFrequency + "|" + kPacket), 2, "300");
        // Back to index 0, since other positions of an action list keep its records from being
        // read, and too little would be decoded for the test to mean anything.
        setAll(source, Form::names("P1_act_.*|P11_act_.*"), 0, "");
        source.set("Port1_mode", mode);
        for (const char* time : {"P1_l_l", "P1_l_h", "P11_l_l", "P11_l_h"})
            source.set(time, "1500");

        Form form;
        // These values differ from the 2 and "300" of the source, so a control that decode writes
        // by mistake no longer matches `before`.
        setAll(form, Form::names(kNormal + "|" + kFrequency + "|" + kPacket), 3, "7700");
        setAll(form, Form::names("P1_act_.*|P11_act_.*"), 0, "");
        const QMap<QString, QVariant> before = form.values();
        form.decode(source.encode());
        const QMap<QString, QVariant> after = form.values();

        const QStringList kept = Form::names(untouched);
        // Guards against a pattern that matches next to nothing, with which the loop below would
        // pass without checking anything.
        QVERIFY(kept.size() > 20);
        for (const QString& name : kept)
            QVERIFY2(after[name] == before[name], qPrintable(name));
        for (const char* time : {"P1_l_l", "P1_l_h", "P11_l_l", "P11_l_h"})
            QCOMPARE(form.text(time), "1500");
    }

    // Byte 75 = 0x84: the 1-->0 side of events 3 and 4 is per-output and decoded (its mode
    // lists reset first), the 0-->1 side switches to stop and keeps its records.
    void events34ActionByte() {
        // Starts away from index 0, so that the 0 expected below has to come from the image.
        Form form;
        form.set("P11_act_l", 2);
        for (int n = 1; n <= 4; ++n) {
            const std::string o = "P3O" + std::to_string(n);
            form.set(o + "_mode_l", 3)
                .set(o + "_mode_h", 3)
                .set(o + "l_ll", "7700")
                .set(o + "h_ll", "7700");
        }
        // The mode bytes of the four records are 76, 83, 90 and 97. The high nibble is the 1-->0
        // side and the low one the 0-->1 side, so the 0x0F of output 2 offers bits to the very
        // side that must not be read.
        form.decode(defaultImageWith({{75, 0x84}, {76, 0x00}, {83, 0x0F}, {90, 0x00}, {97, 0x00}}));
        QCOMPARE(form.list("P11_act_l"), 0);
        QCOMPARE(form.list("P11_act_h"), 1);
        for (int n = 1; n <= 4; ++n) {
            const std::string o = "P3O" + std::to_string(n);
            QCOMPARE(form.list(o + "_mode_l"), 0);
            // The 100 ms come from the default image, whose record values are 1 step each.
            QCOMPARE(form.text(o + "l_ll"), "100");
            QCOMPARE(form.list(o + "_mode_h"), 3);
            QCOMPARE(form.text(o + "h_ll"), "7700");
        }
    }

    // The counterpart for the other side: 0x48 makes 0-->1 the per-output one. Each mode byte has
    // a bit in the high nibble and none in the low, so the lists must fall from 2 to 0 without
    // picking up a bit of the 1-->0 side.
    void events34RiseModesReset() {
        Form form;
        for (int n = 1; n <= 4; ++n)
            form.set("P3O" + std::to_string(n) + "_mode_h", 2);
        form.decode(defaultImageWith({{75, 0x48}, {76, 0x80}, {83, 0x40}, {90, 0x20}, {97, 0x10}}));
        QCOMPARE(form.list("P11_act_h"), 0);
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(form.list("P3O" + std::to_string(n) + "_mode_h"), 0);
    }
};

QTEST_GUILESS_MAIN(TestInput1)
#include "tst_input1.moc"

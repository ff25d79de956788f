// Input 2: the plain event-pair blocks at 42..72 and 104..134 with the enable bits of byte 4.
// The codes themselves are tabled in tst_codes; here, which byte and nibble each list uses.

#include "form.h"

#include <QTest>

using namespace programmer;

using testing::bytes;
using testing::defaultImageWith;
using testing::Form;

namespace {

// Builds a control name around an output number: out("P2O", 3, "_mode_") followed by "l" gives
// "P2O3_mode_l". The suffixes are l for the 1-->0 side and h for the 0-->1 side.
std::string out(const char* prefix, int n, const char* rest) {
    return prefix + std::to_string(n) + rest;
}

// Every mode list and number of one side of the first tab set to values that no decode of
// the default records gives.
void fillSide(Form& form, char side) {
    const std::string s(1, side);
    // Outputs count from 1 in the control names, while the byte arithmetic in the tests below
    // counts records from 0, so output n has its record at 45 + 7 * (n - 1).
    for (int n = 1; n <= 4; ++n) {
        form.set(out("P2O", n, "_mode_") + s, 3);
        form.set(out("P2O", n, "") + s + "_ll", "7700");
        form.set(out("P2O", n, "") + s + "_lh", "8800");
        form.set(out("P2O", n, "") + s + "_n", "99");
    }
}

// Expects the same four values on each output of one side. A failed QCOMPARE returns only from
// this helper: the calling test is marked as failed but goes on with its next statement.
void checkSide(const Form& form, char side, int mode, const char* ll, const char* lh,
               const char* count) {
    const std::string s(1, side);
    for (int n = 1; n <= 4; ++n) {
        QCOMPARE(form.list(out("P2O", n, "_mode_") + s), mode);
        QCOMPARE(form.text(out("P2O", n, "") + s + "_ll"), ll);
        QCOMPARE(form.text(out("P2O", n, "") + s + "_lh"), lh);
        QCOMPARE(form.text(out("P2O", n, "") + s + "_n"), count);
    }
}

} // namespace

// Each test either sets controls on a Form, encodes it and looks at single bytes, or builds an
// image, decodes it into a form with known earlier contents and reads the controls back. Both
// blocks have one layout, the second 62 bytes further on: two transition times, the action byte,
// then four records of seven bytes. A record holds its mode byte, then two times and a count for
// 1-->0, then the same three for 0-->1. The order of decoding matters: the action byte decides
// whether a side's records are read at all.
class TestInput2 : public QObject {
    Q_OBJECT

private slots:
    void initialForm() {
        const image::Image image = Form().encode();
        // Only the two low bits belong to the enable boxes of input 2; the byte also carries other
        // flags, and 0x80 is set by default, as enableBits shows.
        QCOMPARE(image[4] & 0x03, 0);
        // The last position given to bytes() is included, so this reads three bytes: both times at
        // 100 (1 * 100) and the action byte 0x88, which is index 0 in both action lists.
        QCOMPARE(bytes(image, 42, 44), QByteArray::fromHex("010188"));
        QCOMPARE(bytes(image, 104, 106), QByteArray::fromHex("020288"));
        for (int n = 0; n < 4; ++n) {
            // A default record has no action on either side (mode 0x00), and its times and counts
            // are all stored as 1. The last of the four spans 66..72, the end of the block.
            QCOMPARE(bytes(image, 45 + 7 * n, 51 + 7 * n), QByteArray::fromHex("00010101010101"));
            QCOMPARE(bytes(image, 107 + 7 * n, 113 + 7 * n), QByteArray::fromHex("00010101010101"));
        }
    }

    void enableBits_data() {
        QTest::addColumn<bool>("fall");
        QTest::addColumn<bool>("rise");
        QTest::addColumn<int>("byte4");
        // Enable21l is bit 1 and Enable21h is bit 0. The remaining 0x80 comes from the form's
        // defaults, so comparing the whole byte also shows that these boxes leave the other bits
        // alone.
        QTest::newRow("Enable21l") << true << false << 0x82;
        QTest::newRow("Enable21h") << false << true << 0x81;
        QTest::newRow("both") << true << true << 0x83;
    }
    void enableBits() {
        QFETCH(bool, fall);
        QFETCH(bool, rise);
        QFETCH(int, byte4);
        Form form;
        form.set("Enable21l", fall).set("Enable21h", rise);
        const image::Image image = form.encode();
        QCOMPARE(int(image[4]), byte4);
        Form decoded;
        // Both boxes start at the opposite of the expected state, so the test passes only if
        // decode writes them, whether the bit is set or clear.
        decoded.set("Enable21l", !fall).set("Enable21h", !rise).decode(image);
        QCOMPARE(decoded.checked("Enable21l"), fall);
        QCOMPARE(decoded.checked("Enable21h"), rise);
    }

    // An action list stores index i as 8 >> i, so 0, 1, 2, 3 become 8, 4, 2, 1. A mode list has
    // "no action" in front: index 0 stores 0, and 1, 2, 3, 4 become 8, 4, 2, 1. In both cases the
    // 1-->0 list fills the high nibble and the 0-->1 list the low one.
    void encodeCodes_data() {
        QTest::addColumn<QString>("fallList");
        QTest::addColumn<int>("fallIndex");
        QTest::addColumn<QString>("riseList");
        QTest::addColumn<int>("riseIndex");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("code");
        // Index 2 gives 2 in the high nibble and index 0 gives 8 in the low one, hence 0x28.
        QTest::newRow("switch to record, per-output actions")
            << "P2_act_l" << 2 << "P2_act_h" << 0 << 44 << 0x28;
        QTest::newRow("stop, transmit") << "P2_act_l" << 1 << "P2_act_h" << 3 << 44 << 0x41;
        // The second tab names its action lists P21 but its records P4O, so the two prefixes must
        // not be derived from each other.
        QTest::newRow("second tab") << "P21_act_l" << 3 << "P21_act_h" << 2 << 106 << 0x12;
        // Output 3 of the second tab has its mode byte at 107 + 7 * 2 = 121. Index 4 gives 1 and
        // index 3 gives 2, hence 0x12.
        QTest::newRow("pulses and Z, output 3 of the second tab")
            << "P4O3_mode_l" << 4 << "P4O3_mode_h" << 3 << 121 << 0x12;
        QTest::newRow("0 and 1, output 1")
            << "P2O1_mode_l" << 1 << "P2O1_mode_h" << 2 << 45 << 0x84;
        QTest::newRow("no action both sides")
            << "P2O4_mode_l" << 0 << "P2O4_mode_h" << 0 << 66 << 0x00;
    }
    void encodeCodes() {
        QFETCH(QString, fallList);
        QFETCH(int, fallIndex);
        QFETCH(QString, riseList);
        QFETCH(int, riseIndex);
        QFETCH(int, byte);
        QFETCH(int, code);
        Form form;
        form.set(fallList.toStdString(), fallIndex).set(riseList.toStdString(), riseIndex);
        QCOMPARE(int(form.encode()[byte]), code);
    }

    // The records behind a state switch are still written from the hidden group boxes.
    void hiddenRecordsAreEncoded() {
        Form form;
        // Index 2 makes the 1-->0 side switch the state, so its records have no say in the action,
        // yet the values set here must still reach the image.
        form.set("P2_act_l", 2).set("P2O1_mode_l", 4).set("P2O1l_ll", "500").set("P2O4l_n", "300");
        const image::Image image = form.encode();
        QCOMPARE(int(image[44]), 0x28);
        QCOMPARE(int(image[45]), 0x10);
        // The first time of the 1-->0 side follows the mode byte of record 1, and 500 / 100 = 5.
        QCOMPARE(int(image[46]), 5);
        // The 1-->0 count is the fourth byte of a record, for output 4 at 66 + 3 = 69. Counts keep
        // their low 8 bits: 300 - 256 = 44.
        QCOMPARE(int(image[69]), 44);
    }

    // The action byte: 1-->0 in the high nibble, 0-->1 in the low one, on both tabs; without a
    // set bit a list keeps its index.
    void decodeActionByte_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("fallBefore");
        QTest::addColumn<int>("riseBefore");
        QTest::addColumn<int>("fallAfter");
        QTest::addColumn<int>("riseAfter");
        QTest::newRow("0x48") << 0x48 << 2 << 2 << 1 << 0;
        QTest::newRow("0x00 keeps both") << 0x00 << 2 << 3 << 2 << 3;
        // With several bits set the lowest one decides: 0xF in the high nibble ends at index 3,
        // the index of bit 1. The empty low nibble leaves the other list at 1.
        QTest::newRow("0xF0: high only") << 0xF0 << 0 << 1 << 3 << 1;
        // Bits 4 and 2 stand for indexes 1 and 2, and the lower bit wins, so the list ends at 2.
        QTest::newRow("0x06: low only") << 0x06 << 2 << 0 << 2 << 2;
    }
    void decodeActionByte() {
        QFETCH(int, code);
        QFETCH(int, fallBefore);
        QFETCH(int, riseBefore);
        QFETCH(int, fallAfter);
        QFETCH(int, riseAfter);
        // Both string literals decay to const char* inside std::pair, which gives the two pairs
        // one type and lets them share the braced list.
        for (const auto& [byte, prefix] : {std::pair{44, "P2"}, std::pair{106, "P21"}}) {
            Form form;
            form.set(prefix + std::string("_act_l"), fallBefore);
            form.set(prefix + std::string("_act_h"), riseBefore);
            form.decode(defaultImageWith({{byte, code}}));
            QCOMPARE(form.list(prefix + std::string("_act_l")), fallAfter);
            QCOMPARE(form.list(prefix + std::string("_act_h")), riseAfter);
        }
    }

    // A record's mode byte: 1-->0 in the high nibble, 0-->1 in the low one.
    void decodeModeByte_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("fall");
        QTest::addColumn<int>("rise");
        // Unlike an empty action nibble, an empty mode nibble does not keep the list: both go from
        // 3 to 0.
        QTest::newRow("0x00") << 0x00 << 0 << 0;
        QTest::newRow("0x42") << 0x42 << 2 << 3;
        QTest::newRow("0x21") << 0x21 << 3 << 4;
    }
    void decodeModeByte() {
        QFETCH(int, code);
        QFETCH(int, fall);
        QFETCH(int, rise);
        Form form;
        form.set("P2O2_mode_l", 3).set("P2O2_mode_h", 3);
        // Byte 52 is the mode byte of output 2 (45 + 7). The default action byte 0x88 leaves both
        // action lists at index 0, without which the record would not be read.
        form.decode(defaultImageWith({{52, code}}));
        QCOMPARE(form.list("P2O2_mode_l"), fall);
        QCOMPARE(form.list("P2O2_mode_h"), rise);
    }

    // A side's records are read only when its action list stands at index 0 after the action
    // byte; a side that switches the device state keeps what the form held.
    void recordsBehindAStateSwitchAreKept_data() {
        QTest::addColumn<int>("actionByte");
        QTest::addColumn<int>("fallBefore");
        QTest::addColumn<bool>("fallDecoded");
        QTest::addColumn<bool>("riseDecoded");
        QTest::newRow("0x48: 1-->0 switches to stop") << 0x48 << 0 << false << true;
        QTest::newRow("0x28: 1-->0 switches to record") << 0x28 << 0 << false << true;
        QTest::newRow("0x82: 0-->1 switches to record") << 0x82 << 0 << true << false;
        // No bit is set, so the lists keep their earlier indexes. 1-->0 stays at 2 and its records
        // are skipped; 0-->1 is still at its initial 0 and its records are read.
        QTest::newRow("0x00, lists at 2 and 0") << 0x00 << 2 << false << true;
        // The list stood at 2 before, but the byte moves it to 0 and the records are then read, so
        // the condition looks at the list after the action byte and not before it.
        QTest::newRow("0x88: both per-output") << 0x88 << 2 << true << true;
    }
    void recordsBehindAStateSwitchAreKept() {
        QFETCH(int, actionByte);
        QFETCH(int, fallBefore);
        QFETCH(bool, fallDecoded);
        QFETCH(bool, riseDecoded);
        Form form;
        // Only the 1-->0 list gets a starting index; the 0-->1 list stays at the form's initial 0,
        // which the row with 0x00 relies on.
        form.set("P2_act_l", fallBefore);
        fillSide(form, 'l');
        fillSide(form, 'h');
        // Records: mode 0x00 (so a decoded side goes to "Нет действия"), numbers 2, 3, 4, 5, 6, 7.
        image::Image image = defaultImageWith({{44, actionByte}});
        for (int n = 0; n < 4; ++n)
            for (int k = 0; k < 7; ++k)
                image[45 + 7 * n + k] = static_cast<std::uint8_t>(k == 0 ? 0 : k + 1);
        form.decode(image);
        // A decoded 1-->0 side takes record bytes 1..3, holding 2, 3, 4: the times come back times
        // 100 as 200 and 300, the count as 4. A skipped side must still show what fillSide put
        // there.
        if (fallDecoded)
            checkSide(form, 'l', 0, "200", "300", "4");
        else
            checkSide(form, 'l', 3, "7700", "8800", "99");
        // The 0-->1 side takes record bytes 4..6, holding 5, 6, 7, so a mix-up of the two sides
        // would show in the numbers.
        if (riseDecoded)
            checkSide(form, 'h', 0, "500", "600", "7");
        else
            checkSide(form, 'h', 3, "7700", "8800", "99");
    }

    // With its action list at index 0 a side's mode lists are reset before the nibbles are
    // read, whatever they showed.
    void modeListsResetOnTheSecondTab() {
        Form form;
        form.set("P4O4_mode_l", 3).set("P4O1_mode_h", 2);
        // Action byte 0x00 has no bit to move the lists, so they stay at the new form's index 0
        // and the records are read. Byte 107 is the mode byte of output 1 and 128 = 107 + 7 * 3
        // that of output 4.
        form.decode(defaultImageWith({{106, 0x00}, {128, 0x00}, {107, 0x00}}));
        QCOMPARE(form.list("P21_act_l"), 0);
        QCOMPARE(form.list("P4O4_mode_l"), 0);
        QCOMPARE(form.list("P4O1_mode_h"), 0);
    }

    // The text is parsed, divided by 100 with truncation and cut to 8 bits. So 199 becomes 1 and
    // returns as 100, -100 becomes -1 and is stored as 255, and 25600 becomes 256 and wraps to 0.
    // Text that is not a number counts as 0.
    void transitionTimes_data() {
        QTest::addColumn<QString>("ms");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("back");
        QTest::newRow("150") << "150" << 1 << "100";
        QTest::newRow("199") << "199" << 1 << "100";
        QTest::newRow("-100") << "-100" << 255 << "25500";
        QTest::newRow("25600") << "25600" << 0 << "0";
        QTest::newRow("not a number") << "1 s" << 0 << "0";
    }
    void transitionTimes() {
        QFETCH(QString, ms);
        QFETCH(int, byte);
        QFETCH(QString, back);
        const std::string text = ms.toStdString();
        Form form;
        form.set("P2_l_l", text).set("P2_l_h", text).set("P21_l_l", text).set("P21_l_h", text);
        const image::Image image = form.encode();
        // One text goes into all four time fields, so this checks the conversion at each position
        // but not which field belongs to which byte.
        for (int at : {42, 43, 104, 105})
            QCOMPARE(int(image[at]), byte);
        Form decoded;
        decoded.decode(image);
        for (const char* name : {"P2_l_l", "P2_l_h", "P21_l_l", "P21_l_h"})
            QCOMPARE(QString::fromStdString(decoded.text(name)), back);
    }
};

// Runs the tests without a GUI application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestInput2)
#include "tst_input2.moc"

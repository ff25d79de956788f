// What takes effect: the controls a decode of the image sets, found by the codec itself.

#include "sheet_fixture.h"

#include "sheet/decoded_form.h"

using namespace programmer;
using namespace sheet_fixture;

// Checks which control names DecodedForm reports as taken from an image, and that its values come
// from the image as well. A control hidden behind a switch must drop out as soon as the switch
// turns it off.
class TestDecodedForm : public QObject {
    Q_OBJECT

private slots:
    void setByDecode_data() {
        QTest::addColumn<QByteArray>("json");
        // A flat list read in pairs: {44, 0x08} puts the byte 0x08 at position 44. An empty list
        // leaves the encoded image as it is.
        QTest::addColumn<QList<int>>("patches"); // image position, byte, position, byte, ...
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QStringList>("notSet");

        // Names in neither list go unchecked, so a row pins down samples and not the whole form.
        // Here the alarm's enabling flag counts as set while its time and days do not.
        QTest::newRow("initial form")
            << QByteArray("{}") << QList<int>{}
            << QStringList{"Port1_stop_st", "Tr_len",   "S_1ns",     "Port1_mode", "P1_act_l",
                           "P1O1_mode_l",   "P1O1l_ll", "Enable11l", "P11_act_h",  "P2O4h_n",
                           "P4_act_h",      "Alrm1_en", "Alrm1_act", "A1O1_mode"}
            << QStringList{"Stop_sleep", "Fr_l",    "P1_act_fr_on", "Pulse_l",
                           "P1_act_PP",  "Alrm1_t", "Alrm1_d1"};
        // The switch itself stays set, while the records it governs drop out. Only the low event
        // of input 2 is switched, so P2O1_mode_h is still expected.
        QTest::newRow("records behind a state switch")
            << QByteArray(R"({"P2_act_l": 1, "Alrm3_act": 2})") << QList<int>{}
            << QStringList{"P2_act_l", "P2O1_mode_h", "Alrm3_act"}
            << QStringList{"P2O1_mode_l", "P2O1l_ll", "A3O1_mode", "A3O4_n"};
        // Port1_mode reaches past input 1: P3O1_mode_l drops out too, and so does P11_act_l, with
        // P11_l_l expected instead.
        QTest::newRow("frequency mode") << QByteArray(R"({"Port1_mode": 1})") << QList<int>{}
                                        << QStringList{"Fr_l",           "Fr_off_l", "P1_act_fr_on",
                                                       "P1O2_mode_frof", "P1_l_l",   "P11_l_l"}
                                        << QStringList{"P1_act_l",    "P1O1_mode_l", "P11_act_l",
                                                       "P3O1_mode_l", "P1_act_PP",   "Pulse_l"};
        QTest::newRow("packet mode") << QByteArray(R"({"Port1_mode": 2})") << QList<int>{}
                                     << QStringList{"Pulse_l", "PP_num", "P1_act_PP", "P1O1PP_n"}
                                     << QStringList{"P1_act_l", "Fr_l", "P1_act_fr_off"};
        // The JSON names only the enabling flag, yet that alarm's time and day 7 become set. Alarm
        // 1 is left as it was and still lacks its time.
        QTest::newRow("enabled alarm")
            << QByteArray(R"({"Alrm2_en": true})") << QList<int>{}
            << QStringList{"Alrm2_t", "Alrm2_d7"} << QStringList{"Alrm1_t"};
        // An action nibble without a set bit leaves its list as it was: neither the list nor
        // the records it governs come from the image.
        QTest::newRow("input 2 action nibble empty")
            << QByteArray("{}") << QList<int>{44, 0x08} << QStringList{"P2_act_h", "P2O1_mode_h"}
            << QStringList{"P2_act_l", "P2O1_mode_l", "P2O1l_n"};
    }
    void setByDecode() {
        QFETCH(QByteArray, json);
        QFETCH(QList<int>, patches);
        QFETCH(QStringList, set);
        QFETCH(QStringList, notSet);
        image::Image image = image::encode(settingsFrom(json));
        // Patches go in after encoding, so a row can test bytes directly, without a JSON that
        // yields them.
        for (qsizetype i = 0; i + 1 < patches.size(); i += 2)
            image[std::size_t(patches[i])] = std::uint8_t(patches[i + 1]);
        const sheet::DecodedForm form(image, image::Settings{});
        QStringList names;
        for (const std::string& name : form.setControls())
            names << QString::fromStdString(name);
        // QVERIFY2 leaves the function on its first failure, so a failing row reports one name at
        // a time.
        for (const QString& name : set)
            QVERIFY2(names.contains(name), qPrintable(name + " should be set"));
        for (const QString& name : notSet)
            QVERIFY2(!names.contains(name), qPrintable(name + " should not be set"));
    }

    // The sheet shows the values the device holds, decoded from the image.
    void valuesAreTheDecodedOnes() {
        // Both arguments start from "150", so the expected "100" can only come out of the encoded
        // image and not from the settings passed beside it.
        const sheet::DecodedForm form(image::encode(settingsFrom(R"({"P2_l_l": "150"})")),
                                      settingsFrom(R"({"P2_l_l": "150"})"));
        QCOMPARE(form.settings().input2.events12.fall.time, std::string("100"));
    }
};

QTEST_MAIN(TestDecodedForm)
#include "tst_decoded_form.moc"

// Which lines the sheet shows, read back from its PDF: what takes effect appears in the
// window's words, what does not is left out.

#include "sheet_fixture.h"

using namespace programmer;
using namespace sheet_fixture;

// Each test builds a sheet from settings, renders it to PDF through SheetDocument and searches the
// text that pdfText extracts. Most cases are rows of JSON for lines(), where a key left out of the
// JSON keeps its initial value. The remaining tests cover what such a row cannot express: an image
// byte patched by hand, a list of unheld values, and the flow over pages.
class TestSheetText : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with lines() by name and runs that function once per row. The absent
    // strings are searched in the whole text, so a short fragment such as "Частота от" rules out
    // that line whatever its values.
    void lines_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        QTest::newRow("initial form")
            << QByteArray("{}") << QStringList{"Лист настроек",
                                               "Источник: sample.cff",
                                               "Составлен: 01.03.2025 08:00",
                                               "Версия программы: 9.9.9",
                                               "Режим: Обычный",
                                               "Вход 4 Нет действий",
                                               "Длительность: 60 мин",
                                               "Будильник 1: выключен",
                                               "Будильник 5: выключен"}
            << QStringList{"Выбрать действия",     "Формировать импульсы", "Частота от",
                           "Длительность посылки", "События 3 и 4",        "Не сканировать",
                           "Перейти в Sleep",      "Значения, которые"};

        // P1_act_l is set to 3 as a decoy: it belongs to the normal mode, so its "передача" must
        // not show while Port1_mode is 1. Only P1_act_fr_on, with 1 for "стоп", may speak.
        QTest::newRow("input 1 frequency mode")
            << QByteArray(R"({"Port1_mode": 1, "P1_act_fr_on": 1, "P1_act_l": 3})")
            << QStringList{"Режим: Измерение частоты", "Частота от 1000 Гц до 2000 Гц",
                           "При появлении › Длительность 1 x250ms: Перейти в режим \"стоп\""}
            << QStringList{"Длительность посылки", "События 1 и 2", "При пропадании",
                           "Перейти в режим \"передача\""};
        // Only Pulse_l is given, so "от 300" comes from the JSON while the upper limit 600, the
        // pause range and the count 3 are the initial values.
        QTest::newRow("input 1 packet mode")
            << QByteArray(R"({"Port1_mode": 2, "P1_act_PP": 2, "Pulse_l": "300"})")
            << QStringList{"Режим: Прием посылок", "Длительность посылки : от 300 до 600",
                           "Длительность паузы : от 400 до 600", "Количество: 3",
                           "Прием посылок: Перейти в режим \"запись\""}
            << QStringList{"Частота от", "События 1 и 2"};
        // The reverse of the two rows above: without Port1_mode the input stays in normal mode.
        // Both P1_act_fr_on and P1_act_PP would read "стоп", so the absence of that word shows
        // that neither leaks in.
        QTest::newRow("input 1 normal mode leaves the other modes out")
            << QByteArray(R"({"P1_act_fr_on": 1, "P1_act_PP": 1, "P1_act_l": 3})")
            << QStringList{"События 1 и 2 › Переход 1-->0 на время 100 ms: Перейти в режим "
                           "\"передача\""}
            << QStringList{"Частота от", "При появлении", "Прием посылок",
                           "Перейти в режим \"стоп\""};

        // The suffix _l stands for the transition 1-->0 and _h for 0-->1. Action 1 switches the
        // state, so the mode 2 set for output 1, which would read "Перевести в 1", has no effect
        // and must not be listed.
        QTest::newRow("event switching state, its outputs left out")
            << QByteArray(R"({"P2_act_l": 1, "P2_l_l": "300", "P2O1_mode_l": 2})")
            << QStringList{"Вход 2 События 1 и 2 › Переход 1-->0 на время 300 ms: Перейти в "
                           "режим \"стоп\""}
            << QStringList{"Выход 1: Перевести в 1"};
        // No action is given, so it stays at the initial "Выбрать действия" and the outputs count.
        // Output 2 is untouched and gets no line, and neither does the transition 1-->0, where
        // nothing was set.
        QTest::newRow("event acting on outputs with pulses")
            << QByteArray(R"({"P2O3_mode_h": 4, "P2O3h_ll": "200", "P2O3h_lh": "100",
                              "P2O3h_n": "3", "P2O1_mode_h": 1})")
            << QStringList{"События 1 и 2 › Переход 0-->1 на время 100 ms: Выбрать действия",
                           "Выход 1: Перевести в 0", "Выход 3: Формировать импульсы",
                           "Длительность 1 200 ms, Длительность 0 100 ms, Количество 3"}
            << QStringList{"Нет действия", "Выход 2:", "Переход 1-->0"};
        // The sheet shows the stored values, not the typed ones: 150 drops to 100 because the step
        // is 100 ms, and the count 300 wraps to 300 - 256 = 44. The typed numbers may not appear
        // anywhere in the text.
        QTest::newRow("values as the device holds them")
            << QByteArray(R"({"P2O1_mode_h": 4, "P2O1h_ll": "150", "P2O1h_n": "300"})")
            << QStringList{"Длительность 1 100 ms, Длительность 0 100 ms, Количество 44"}
            << QStringList{"150", "300"};
        // Actions alone are not enough: without their Enable flags these events take no effect.
        // Nothing particular has to be present, so the row checks only the absence.
        QTest::newRow("events 3 and 4 disabled")
            << QByteArray(R"({"P21_act_l": 1, "P11_act_h": 2})") << QStringList{}
            << QStringList{"События 3 и 4"};
        // The two transitions get different actions, 1 and 2, so that a mix-up between them shows.
        // The absent string is exactly such a mix-up: 0-->1 with the action of 1-->0.
        QTest::newRow("events 3 and 4 enabled")
            << QByteArray(R"({"Enable21l": true, "P21_act_l": 1, "Enable11h": true,
                              "P11_act_h": 2})")
            << QStringList{"События 3 и 4 › Переход 1-->0 на время 200 ms: Перейти в режим "
                           "\"стоп\"",
                           "События 3 и 4 › Переход 0-->1 на время 200 ms: Перейти в режим "
                           "\"запись\""}
            << QStringList{"События 3 и 4 › Переход 0-->1 на время 200 ms: Перейти в режим "
                           "\"стоп\""};
        // Input 4 gets an explicit 0, which with no outputs set does nothing. Such a transition
        // must not get a line of its own; the first row shows the input summed up as "Вход 4 Нет
        // действий".
        QTest::newRow("inputs 3 and 4 switching state")
            << QByteArray(R"({"P3_act_h": 2, "P3_l_h": "500", "P4_act_l": 0})")
            << QStringList{"Вход 3 Переход 0-->1 на время 500 ms: Перейти в режим \"запись\""}
            << QStringList{"Переход 1-->0 на время 100 ms: Нет действий"};

        // The time is typed with a leading space and must come out padded, " 7:30" as "07:30".
        // Days count from Monday, so d1 and d3 give Пн and Ср.
        QTest::newRow("alarm on some days")
            << QByteArray(R"({"Alrm1_en": true, "Alrm1_t": " 7:30", "Alrm1_d1": true,
                              "Alrm1_d3": true, "Alrm1_act": 2})")
            << QStringList{"Будильник 1 (07:30; Пн, Ср): Перейти в режим \"запись\""}
            << QStringList{"Будильник 1: выключен"};
        // Neither an action nor an output mode is set, so the initial "Выбрать действия" has
        // nothing to choose and must read "Нет действий".
        QTest::newRow("alarm leaving every output alone")
            << QByteArray(R"({"Alrm1_en": true, "Alrm1_t": "06:00", "Alrm1_d2": true})")
            << QStringList{"Будильник 1 (06:00; Вт): Нет действий"}
            << QStringList{"Выбрать действия"};
        // A disabled alarm shrinks to one line even when its time, day and action are filled in;
        // none of these may leak into the sheet.
        QTest::newRow("alarm disabled")
            << QByteArray(R"({"Alrm2_t": "08:15", "Alrm2_d1": true, "Alrm2_act": 1})")
            << QStringList{"Будильник 2: выключен"}
            << QStringList{"08:15", "Перейти в режим \"стоп\""};
        QTest::newRow("alarm with no day")
            << QByteArray(R"({"Alrm3_en": true, "Alrm3_t": "09:15", "Alrm3_act": 1})")
            << QStringList{"Будильник 3: включён, но не выбран ни один день: не сработает"}
            << QStringList{"Перейти в режим \"стоп\""};
        // The day is set, so the time is the only reason left for the alarm not to fire.
        QTest::newRow("alarm at an impossible time")
            << QByteArray(R"({"Alrm4_en": true, "Alrm4_t": "25:70", "Alrm4_d2": true})")
            << QStringList{"Будильник 4: включён, но времени 25:70 нет в сутках: не сработает"}
            << QStringList{};
        // Mode 4 makes pulses and brings in the two durations and the count: 1000, 500 and 4 go
        // through unchanged. Day 7 is Вс.
        QTest::newRow("alarm acting on outputs")
            << QByteArray(R"({"Alrm5_en": true, "Alrm5_t": "12:00", "Alrm5_d7": true,
                              "A5O2_mode": 4, "A5O2_ll": "1000", "A5O2_lh": "500",
                              "A5O2_n": "4"})")
            << QStringList{"Будильник 5 (12:00; Вс): Выбрать действия",
                           "Выход 2: Формировать импульсы",
                           "Длительность 1 1000 ms, Длительность 0 500 ms, Количество 4"}
            << QStringList{"Выход 1:"};

        // Stop_sleep is ticked, yet no Sleep line is expected among these states. R_4ns concerns
        // input 4 alone, so the line for input 1 must stay out.
        QTest::newRow("device states")
            << QByteArray(R"({"Port2_wr_st": 1, "R_4ns": true, "Tr_len": "30",
                              "Stop_sleep": true})")
            << QStringList{"Длительность: 30 мин", "Не сканировать вход 4"}
            << QStringList{"Не сканировать вход 1", "Перейти в Sleep"};
    }
    void lines() {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QString text = pdfText(sheet::SheetDocument(sheetOf(settingsFrom(json))).pdf());
        // Empty text would satisfy every absent check, so a failed extraction has to stop the row
        // here.
        QVERIFY2(!text.isEmpty(), "no text from pdftotext");
        for (const QString& line : present)
            QVERIFY2(text.contains(line),
                     qPrintable(QStringLiteral("missing «%1» in: %2").arg(line, text)));
        for (const QString& line : absent)
            QVERIFY2(!text.contains(line),
                     qPrintable(QStringLiteral("unexpected «%1» in: %2").arg(line, text)));
    }

    // An hour byte above 99, which the time box shows by its last two digits only, is read
    // from the image: the device holds 200, not 00.
    void alarmHourFromTheImage() {
        // Encoding a valid alarm first leaves the enable flag, the day and the minute 30 in place,
        // so the hour is the only thing wrong afterwards.
        image::Image bytes = image::encode(
            settingsFrom(R"({"Alrm4_en": true, "Alrm4_t": "07:30", "Alrm4_d2": true})"));
        // Alarm records start at byte 135 and are 20 bytes apart, with the hour at offset 1. Alarm
        // 4 is the record with index 3, so its hour is byte 135 + 60 + 1 = 196.
        constexpr std::size_t kAlarm4Hour = 135 + 3 * 20 + 1;
        bytes[kAlarm4Hour] = 200;
        // The patched bytes go straight to buildSheet; a trip through the settings would encode
        // them anew and lose the 200.
        const QString text =
            pdfText(sheet::SheetDocument(sheet::buildSheet(bytes, {}, testHead())).pdf());
        QVERIFY2(text.contains("Будильник 4: включён, но времени 200:30 нет в сутках: не "
                               "сработает"),
                 qPrintable(text));
        QVERIFY(!text.contains("Будильник 4 ("));
    }

    // The values the device will not hold, from the check of typed values, in a box on top.
    void unheldValuesBox() {
        // The fields are the place, the typed value, the held value and the reason, printed as
        // place: «typed» → «held» (reason). In the second entry both values are 25:70: the time is
        // kept as typed, but does not exist.
        const QList<sheet::UnheldValue> unheld{
            {QStringLiteral("Вход 2 › События 1 и 2 › Выход 1 › Длительность 1"),
             QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("шаг 100 ms")},
            {QStringLiteral("Будильник 2 › Время"), QStringLiteral("25:70"),
             QStringLiteral("25:70"), QStringLiteral("такого времени нет")}};
        // The 1 limits the text to the first page, where the box has to be.
        const QString text = pdfText(sheet::SheetDocument(sheetOf({}, unheld)).pdf(), 1);
        QVERIFY(
            text.contains("Значения, которые устройство не сохранит в том виде, как они введены"));
        QVERIFY(text.contains("Вход 2 › События 1 и 2 › Выход 1 › Длительность 1: «150» → «100» "
                              "(шаг 100 ms)"));
        QVERIFY(text.contains("Будильник 2 › Время: «25:70» → «25:70» (такого времени нет)"));
        // The box comes before the device states.
        QVERIFY(text.indexOf("Значения, которые") < text.indexOf("Состояния устройства"));
    }

    // A typical configuration fits one page; the most a sheet can hold flows onto more, and
    // nothing is lost on the way.
    void pages() {
        const sheet::SheetDocument typical(sheetOf(settingsFrom(R"({
            "P1_act_l": 1, "P1O1_mode_h": 4, "P1O2_mode_h": 2, "P2_act_l": 2, "P2_act_h": 3,
            "P3_act_l": 3, "Alrm1_en": true, "Alrm1_t": "07:30", "Alrm1_d1": true,
            "Alrm1_act": 2, "Alrm2_en": true, "Alrm2_t": "18:00", "Alrm2_d5": true,
            "Alrm2_act": 0, "A2O1_mode": 4, "A2O3_mode": 1})")));
        QCOMPARE(typical.pageCount(), 1);

        const sheet::SheetDocument full(sheetOf(fullSettings()));
        QVERIFY(full.pageCount() > 1);
        const QString all = pdfText(full.pdf());
        // 4 * (8 + 5) = 52 pulse lines are expected over all pages, so a block dropped or repeated
        // at a page break changes the count.
        QCOMPARE(all.count("Формировать импульсы"), 4 * (8 + 5));
        // QString::arg replaces both %1 marks, so with two pages this looks for "стр. 2 из 2".
        QVERIFY(all.contains(QStringLiteral("стр. %1 из %1").arg(full.pageCount())));
        // Only the last page is read here: the last alarm must have flowed onto it.
        QVERIFY(pdfText(full.pdf(), full.pageCount()).contains("Будильник 5"));
    }
};

QTEST_MAIN(TestSheetText)
#include "tst_sheet_text.moc"

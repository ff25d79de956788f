// Settings in words: the value texts, the caption paths, the dump and the comparison.

#include "form.h"
#include "image/captions.h"
#include "image/describe.h"

#include <QTest>

#include <algorithm>

using namespace programmer;

using testing::Form;

namespace {

// Turns the UTF-8 of the image code into a QString, so that Cyrillic texts can be compared with
// the literals here and QCOMPARE can print them on a mismatch.
QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The control of the table that is named `name`, bound to `settings`.
image::ControlRef control(image::Settings& settings, const QString& name) {
    // The returned copy holds pointers into `settings`, not values: writing through one changes
    // `settings`, and the copy must not outlive it.
    for (const image::ControlRef& ref : image::controlsOf(settings))
        if (text(ref.name) == name)
            return ref;
    // qFatal ends the whole run, so a misspelled name stops the program instead of failing one
    // row, and no return is needed after the loop.
    qFatal("no control named %s", qPrintable(name));
}

// Gives a control's position in the table, the form in which differingControls reports its
// results. Only the position leaves the function, so the refs may point into a local Settings.
std::size_t indexOf(const QString& name) {
    image::Settings scratch;
    // Kept in a variable because begin, end and the subtraction below must belong to one vector;
    // two calls of controlsOf would give two.
    const std::vector<image::ControlRef> refs = image::controlsOf(scratch);
    const auto at = std::find_if(refs.begin(), refs.end(), [&](const image::ControlRef& ref) {
        return text(ref.name) == name;
    });
    // Without this check an unknown name would yield refs.size(), an index one past the table.
    if (at == refs.end())
        qFatal("no control named %s", qPrintable(name));
    return std::size_t(at - refs.begin());
}

} // namespace

// QTest runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Tests build their own Settings, so none depends on
// another's changes.
class TestDescribe : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a control with the words for its default setting: a list gives the text of
    // its chosen entry, an edit box its text as it stands, a check box "да" or "нет".
    void valueText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("level list") << "Port2_wr_st"
                                    << "Z";
        QTest::newRow("action list") << "P2_act_h"
                                     << "Выбрать действия";
        QTest::newRow("simple action list") << "P4_act_l"
                                            << "Нет действий";
        QTest::newRow("edit box") << "Fr_h"
                                  << "2000";
        // An unset time is not an empty text: two blanks, the colon and two more blanks remain.
        QTest::newRow("time box") << "Alrm3_t"
                                  << "  :  ";
        QTest::newRow("check box") << "S_2ns"
                                   << "нет";
    }
    void valueText() {
        QFETCH(QString, name);
        image::Settings settings;
        QTEST(text(image::valueText(control(settings, name))), "value");
    }

    // Moves controls off their defaults and expects the words to follow, for example index 2 of
    // Port1_mode as "Прием посылок" and index 4 of an output's mode list as "Формировать
    // импульсы".
    void valueTextFollowsTheSettings() {
        image::Settings settings = Form()
                                       .set("S_2ns", true)
                                       .set("Port1_mode", 2)
                                       .set("P1O3_mode_PP", 4)
                                       .set("Tr_len", "75")
                                       .settings();
        QCOMPARE(text(image::valueText(control(settings, "S_2ns"))), QStringLiteral("да"));
        QCOMPARE(text(image::valueText(control(settings, "Port1_mode"))),
                 QStringLiteral("Прием посылок"));
        QCOMPARE(text(image::valueText(control(settings, "P1O3_mode_PP"))),
                 QStringLiteral("Формировать импульсы"));
        // valueWithUnit appends the unit to the stored text "75"; valueText gives an edit box's
        // text without one.
        QCOMPARE(text(image::valueWithUnit(control(settings, "Tr_len"))), QStringLiteral("75 мин"));
    }

    // A path starts with the page, goes down through the enclosing boxes and ends with the
    // control's own label, joined by " › ".
    void captionPath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("state frame") << "Port3_tr_st"
                                     << "Основные параметры › Состояние \"передача\" › Выход 3";
        QTest::newRow("transmit duration")
            << "Tr_len"
            << "Основные параметры › Состояние \"передача\" › Длительность";
        QTest::newRow("transition time")
            << "P11_l_h"
            << "Вход 1 › В режиме обычного входа › События 3 и 4 › Переход 0-->1 на время";
        QTest::newRow("enable box") << "Enable21l"
                                    << "Вход 2 › События 3 и 4 › Переход 1-->0 на время › "
                                       "Разрешить событие";
        QTest::newRow("output box, tight label")
            << "P1O2l_ll"
            << "Вход 1 › В режиме обычного входа › События 1 и 2 › Переход 1-->0 на время › "
               "Выход 2 › Длительность 1";
        QTest::newRow("frequency tab") << "P1O4fr_off_n"
                                       << "Вход 1 › В режиме измерения частоты › При пропадании › "
                                          "Выход 4 › Количество";
        // The colon inside this caption stays in the path, while the " : " that closes an output
        // box's caption is left out of the paths in this table.
        QTest::newRow("packet limit") << "Pause_l"
                                      << "Вход 1 › Прием посылок › Длительность паузы : от";
        // The mode list has no label of its own, so its path ends at the caption of its group box.
        QTest::newRow("mode list of an alarm") << "A5O1_mode"
                                               << "Будильник 5 › Выход 1";
        QTest::newRow("weekday") << "Alrm2_d7"
                                 << "Будильник 2 › Дни › Вс";
        QTest::newRow("input 4 action") << "P4_act_h"
                                        << "Вход 4 › Переход 0-->1 на время";
    }
    void captionPath() {
        QFETCH(QString, name);
        image::Settings settings;
        QTEST(text(image::captionPath(control(settings, name))), "path");
    }

    // `page` only moves forward. A control whose page lies behind it, say page 1 after page 3 was
    // reached, drives the loop to kPageCount and fails by name, so this checks the table's order
    // as well as its captions.
    void everyControlHasAPageCaption() {
        image::Settings settings;
        int page = 0;
        for (const image::ControlRef& ref : image::controlsOf(settings)) {
            QVERIFY2(!ref.captions.page.empty(), ref.name.c_str());
            // The table walks the pages in the window's order.
            while (page < image::captions::kPageCount &&
                   ref.captions.page != image::captions::page(page))
                ++page;
            QVERIFY2(page < image::captions::kPageCount, ref.name.c_str());
        }
        // Pages count from 0; the walk has to end on the last one, or the table stops short of it.
        QCOMPARE(page, image::captions::kPageCount - 1);
    }

    void dumpListsThePagesInOrder() {
        const QStringList lines = text(image::dumpText(image::Settings{})).split(u'\n');
        QStringList pages;
        // Page captions are the lines without indentation. The empty string that split leaves
        // after a closing newline is skipped, too.
        for (const QString& line : lines)
            if (!line.isEmpty() && !line.startsWith(u' '))
                pages << line;
        QCOMPARE(pages, (QStringList{"Основные параметры", "Вход 1", "Вход 2", "Вход 3", "Вход 4",
                                     "Будильник 1", "Будильник 2", "Будильник 3", "Будильник 4",
                                     "Будильник 5"}));
    }

    // Values stand under the captions the window shows them in, two blanks a level; a group
    // box's mode list and a transition time share the line of their caption.
    void dumpNestsValuesUnderTheirCaptions() {
        const image::Settings settings =
            Form().set("P21_act_h", 3).set("Alrm4_d3", true).set("P2O3h_n", "7").settings();
        const QString dump = text(image::dumpText(settings));
        // The newlines on both sides match the page caption as a whole line. The first section
        // takes what follows it, the second cuts that to 41 lines, so startsWith looks at the top
        // of the Input 2 page.
        const QString input2 = dump.section(QStringLiteral("\nВход 2\n"), 1).section(u'\n', 0, 40);
        QVERIFY(input2.startsWith(QStringLiteral("  События 1 и 2\n"
                                                 "    Переход 1-->0 на время: 100 ms\n"
                                                 "      Выбрать действия\n"
                                                 "      Выход 1: Нет действия\n"
                                                 "        Длительность 1: 100 ms\n")));
        // The changed count "7" ties this fragment to the record set above. The mode text stands
        // on the caption's line and the record's values one level deeper.
        QVERIFY(dump.contains(QStringLiteral("      Выход 3: Нет действия\n"
                                             "        Длительность 1: 100 ms\n"
                                             "        Длительность 0: 100 ms\n"
                                             "        Количество: 7\n")));
        // The action list has no label, so its line is the bare entry text; index 3 of P21_act_h
        // gives the switch to transmit.
        QVERIFY(dump.contains(QStringLiteral("    Переход 0-->1 на время: 200 ms\n"
                                             "      Разрешить событие: нет\n"
                                             "      Перейти в режим \"передача\"\n")));
        // After "Время:" come one separating blank and then the unset time itself, which gives
        // three blanks before the second colon.
        QVERIFY(dump.contains(QStringLiteral("Будильник 4\n"
                                             "  Включить: нет\n"
                                             "  Время:   :  \n"
                                             "  Дни\n"
                                             "    Пн: нет\n"
                                             "    Вт: нет\n"
                                             "    Ср: да\n")));
        QVERIFY(dump.contains(QStringLiteral("Основные параметры\n"
                                             "  Состояние \"стоп\"\n"
                                             "    Выход 1: Z\n"
                                             "    Не сканировать вход 1: нет\n")));
    }

    // The second pair are separate objects, so the comparison has to look at the values and not at
    // the addresses the refs hold.
    void sameSettingsDifferInNothing() {
        const image::Settings settings = Form().set("P3_l_l", "500").settings();
        QVERIFY(image::differingControls(settings, settings).empty());
        QVERIFY(image::differingControls(image::Settings{}, image::Settings{}).empty());
    }

    // `names` must follow the table's order, because the expected positions are built in the order
    // given here and compared as a sequence.
    void changedControlsShowInTheComparison_data() {
        QTest::addColumn<QStringList>("names"); // changed, in table order
        QTest::addColumn<QString>("firstPath"); // caption path of the first one
        QTest::newRow("list") << QStringList{"A3O2_mode"} << "Будильник 3 › Выход 2";
        QTest::newRow("edit") << QStringList{"Fr_on_l"}
                              << "Вход 1 › В режиме измерения частоты › При появлении › "
                                 "Длительность";
        QTest::newRow("check") << QStringList{"Tx_sleep"}
                               << "Основные параметры › Состояние \"передача\" › "
                                  "Перейти в Sleep";
        QTest::newRow("several, across pages")
            << QStringList{"R_4ns", "P1_act_PP", "P4O1l_ll", "Alrm1_t"}
            << "Основные параметры › Состояние \"запись\" › Не сканировать вход 4";
    }
    void changedControlsShowInTheComparison() {
        QFETCH(QStringList, names);
        image::Settings changed;
        for (const QString& name : names) {
            const image::ControlRef ref = control(changed, name);
            // Writes through the ref into `changed`, by kind of control. The new value must differ
            // from the default, so a list that starts at index 1 cannot stand in a row. A ref with
            // `accepts` set gets a time, other texts get a number.
            if (auto* index = std::get_if<int*>(&ref.value))
                **index = 1;
            else if (auto* state = std::get_if<bool*>(&ref.value))
                **state = !**state;
            else
                *std::get<std::string*>(ref.value) = ref.accepts ? "12:34" : "4321";
        }
        const std::vector<std::size_t> differing =
            image::differingControls(image::Settings{}, changed);
        std::vector<std::size_t> expected;
        for (const QString& name : names)
            expected.push_back(indexOf(name));
        QCOMPARE(differing, expected);
        // Either way round.
        QCOMPARE(image::differingControls(changed, image::Settings{}), expected);
        // front() is valid here: no row has an empty list, and a mismatch in the comparisons above
        // has already left the test.
        const image::ControlRef first = image::controlsOf(changed)[differing.front()];
        QTEST(text(image::captionPath(first)), "firstPath");
    }
};

// Supplies a main without a GUI application. The moc output is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDescribe)
#include "tst_describe.moc"

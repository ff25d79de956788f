/*
 * Checks the settings pages without showing a window: the layout and captions of chosen controls,
 * and the rules that hide output boxes or disable alarm fields. Controls are looked up by object
 * name, so those names are part of what is tested. actionLists() ties each action list to its four
 * output boxes, and the visibility tests walk that table. Layout tests read one shared fixture,
 * while tests that change a control build a fresh one, so no test depends on the order of the
 * others.
 */
#include "pages_fixture.h"

#include "image/controls.h"
#include "image/visibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace programmer;
using namespace programmer::app;

namespace {

// Every action list with output group boxes, in the order the read and load commands run
// their handlers.
struct ActionList {
    // Object name of the combo box, not its caption; find() takes it as it is.
    QString name;
    // Names of the group boxes this list governs, asked for by output number 1 to 4.
    image::OutputNaming boxes;
};
// Builds 16 entries: 4 for the event tabs of input 1, 2 for its frequency tabs, 1 for packets, 4
// for input 2 and 5 for the alarms. The order matters, because sharedRulesNameTheWindowsControls()
// compares this table with the image layer's rules index by index.
std::vector<ActionList> actionLists() {
    namespace n = image::naming;
    std::vector<ActionList> lists;
    // Each tab gives two lists, the one for rise == false first, so the first tab fills entries 0
    // and 1 and the second tab entries 2 and 3.
    for (const image::TransitionNaming& tab : {n::input1Events12Tab(), n::input1Events34Tab()})
        for (const bool rise : {false, true})
            lists.push_back({QString::fromStdString(tab.action(rise)), tab.outputs(rise)});
    lists.push_back({QString::fromUtf8(n::kFrequencyOnAction), n::input1FreqOn()});
    lists.push_back({QString::fromUtf8(n::kFrequencyOffAction), n::input1FreqOff()});
    lists.push_back({QString::fromUtf8(n::kPacketAction), n::input1Packet()});
    for (const image::TransitionNaming& tab : {n::input2Events12Tab(), n::input2Events34Tab()})
        for (const bool rise : {false, true})
            lists.push_back({QString::fromStdString(tab.action(rise)), tab.outputs(rise)});
    // Alarm pages are numbered from 1, as in the control names "Alrm1_t" to "Alrm5_t".
    for (int k = 1; k <= 5; ++k) {
        const image::AlarmNaming alarm = n::alarmPage(k);
        lists.push_back({QString::fromStdString(alarm.action()), alarm.outputs});
    }
    return lists;
}

// `output` counts from 1. The result is null when no group box has that name, and callers here use
// it without a check, so a wrong name in the table ends in a crash and not in a failed comparison.
QGroupBox* box(const PagesFixture& f, const ActionList& list, int output) {
    return f.find<QGroupBox>(list.boxes.output(output).box);
}

} // namespace

class SettingsPagesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the pages are built a single time and not
    // again for each data row.
    void initTestCase() { m_shared = std::make_unique<PagesFixture>(); }
    void cleanupTestCase() { m_shared.reset(); }

    void innerTabs_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("input 1 modes")
            << "PageControl2" << QStringList{"TabSheet12", "TabSheet13", "TabSheet10"}
            << QStringList{"В режиме обычного входа", "В режиме измерения частоты",
                           "Прием посылок"};
        QTest::newRow("input 1 events") << "PageControl4" << QStringList{"TabSheet16", "TabSheet17"}
                                        << QStringList{"События 1 и 2", "События 3 и 4"};
        QTest::newRow("input 1 frequency")
            << "PageControl3" << QStringList{"TabSheet14", "TabSheet15"}
            << QStringList{"При появлении", "При пропадании"};
        QTest::newRow("input 2 events") << "PageControl5" << QStringList{"TabSheet18", "TabSheet19"}
                                        << QStringList{"События 1 и 2", "События 3 и 4"};
    }
    void innerTabs() {
        QFETCH(QString, control);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, captions);
        auto* tabWidget = fixture().find<QTabWidget>(control);
        QVERIFY(tabWidget);
        // The count is compared first because a failed QCOMPARE leaves the function; the loop
        // below can then index the widgets without meeting a null one.
        QCOMPARE(tabWidget->count(), tabs.size());
        for (int i = 0; i < tabs.size(); ++i) {
            QCOMPARE(tabWidget->widget(i)->objectName(), tabs[i]);
            QCOMPARE(tabWidget->tabText(i), captions[i]);
        }
    }

    // Input 1's first event tab writes "Длительность 1:" without a blank; every other box not.
    void pulseOnLabel_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::newRow("input 1 events 1 and 2, left") << "P1_O1lA"
                                                      << "Длительность 1:";
        QTest::newRow("input 1 events 1 and 2, right") << "P1_O4hA"
                                                       << "Длительность 1:";
        QTest::newRow("input 1 events 3 and 4") << "P11_O2lA"
                                                << "Длительность 1 :";
        QTest::newRow("input 1 frequency") << "P1_O3fr_off_A"
                                           << "Длительность 1 :";
        QTest::newRow("input 2") << "P2_O1hA"
                                 << "Длительность 1 :";
        QTest::newRow("alarm") << "A5_O4A"
                               << "Длительность 1 :";
    }
    void pulseOnLabel() {
        QFETCH(QString, box);
        QFETCH(QString, label);
        auto* group = fixture().find<QGroupBox>(box);
        QVERIFY(group);
        QStringList texts;
        // findChildren follows the order of the child objects, so the comparison below fixes the
        // order of the five labels as well as their texts. An extra label in the box would fail it
        // too.
        for (const QLabel* child : group->findChildren<QLabel*>())
            texts << child->text();
        QCOMPARE(texts, (QStringList{label, "ms", "Длительность 0 :", "ms", "Количество :"}));
    }

    void outputBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        // x, y, width and height, relative to the box's parent widget and not to the window.
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("input 1 left") << "P1_O1lA"
                                      << "Выход 1 : " << QRect(4, 72, 217, 101);
        QTest::newRow("input 1 right") << "P1_O2hA"
                                       << "Выход 2 : " << QRect(272, 180, 213, 101);
        QTest::newRow("input 1 events 3, 4 right") << "P11_O4hA"
                                                   << "Выход 4 : " << QRect(272, 396, 213, 101);
        QTest::newRow("frequency on") << "P1_O2fr_on_A"
                                      << "Выход 2 : " << QRect(240, 64, 217, 101);
        QTest::newRow("packet") << "P1_O3_PP_A"
                                << "Выход 3 : " << QRect(12, 216, 217, 101);
        QTest::newRow("input 2 right") << "P21_O3hA"
                                       << "Выход 3 : " << QRect(276, 288, 217, 101);
        QTest::newRow("alarm bottom right") << "A2_O4A"
                                            << "Выход 4 : " << QRect(240, 220, 217, 101);
    }
    void outputBoxes() {
        QFETCH(QString, box);
        auto* group = fixture().find<QGroupBox>(box);
        QVERIFY(group);
        QTEST(group->title(), "title");
        QTEST(group->geometry(), "geometry");
    }

    void positions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        // A negative width means that only the position is checked, as for the two labels below.
        QTest::addColumn<int>("width");
        QTest::newRow("mode of input 1") << "Port1_mode" << QPoint(44, 0) << 145;
        QTest::newRow("modes of input 1") << "PageControl2" << QPoint(0, 24) << 523;
        QTest::newRow("input 1 enable right") << "Enable11h" << QPoint(272, 0) << 125;
        QTest::newRow("input 1 time") << "P11_l_h" << QPoint(404, 18) << 57;
        QTest::newRow("input 1 action") << "P1_act_h" << QPoint(272, 44) << 217;
        QTest::newRow("frequency low") << "Fr_l" << QPoint(64, 5) << 65;
        QTest::newRow("frequency time") << "Fr_off_l" << QPoint(96, 9) << 41;
        QTest::newRow("pause upper") << "Pause_l1" << QPoint(228, 28) << 53;
        QTest::newRow("packet action") << "P1_act_PP" << QPoint(12, 84) << 217;
        QTest::newRow("input 2 enable right") << "Enable21h" << QPoint(276, 0) << 125;
        QTest::newRow("input 2 time") << "P2_l_l" << QPoint(132, 14) << 57;
        QTest::newRow("input 2 action") << "P21_act_l" << QPoint(8, 44) << 217;
        QTest::newRow("input 2 label") << "Label162" << QPoint(280, 16) << -1;
        QTest::newRow("input 3 time") << "P3_l_h" << QPoint(404, 10) << 57;
        QTest::newRow("input 4 action") << "P4_act_h" << QPoint(276, 40) << 217;
        QTest::newRow("input 4 label") << "Label270" << QPoint(8, 12) << -1;
        // Positions count from the direct parent, here the group box, so this row stays valid when
        // the whole box is moved.
        QTest::newRow("mode list in its box") << "P4O3_mode_h" << QPoint(8, 16) << 149;
        QTest::newRow("count in its box") << "A3O1_n" << QPoint(100, 72) << 57;
    }
    void positions() {
        QFETCH(QString, name);
        QFETCH(int, width);
        QWidget* widget = fixture().find(name);
        QVERIFY(widget);
        QTEST(widget->pos(), "at");
        if (width >= 0)
            QCOMPARE(widget->width(), width);
    }

    void labelTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("input 2, 1-->0") << "Label33"
                                        << "Переход 1-->0 на время";
        QTest::newRow("input 2, 0-->1") << "Label162"
                                        << "Переход 0-->1 на время";
        QTest::newRow("input 3, 0-->1") << "Label206"
                                        << "Переход 0-->1 на время";
        QTest::newRow("input 4, 1-->0") << "Label270"
                                        << "Переход 1-->0 на время";
    }
    void labelTexts() {
        QFETCH(QString, name);
        auto* label = fixture().find<QLabel>(name);
        QVERIFY(label);
        QTEST(label->text(), "text");
    }

    void alarmPage() {
        PagesFixture& f = fixture();
        auto* enable = f.find<QCheckBox>(QStringLiteral("Alrm3_en"));
        QVERIFY(enable);
        QCOMPARE(enable->text(), QStringLiteral("Включить"));
        const QStringList days{"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
        // Starts below zero so that a first day standing at x = 0 still passes; after that each
        // day must stand strictly right of the one before.
        int previousX = -1;
        for (int d = 1; d <= 7; ++d) {
            auto* day = f.find<QCheckBox>(QStringLiteral("Alrm3_d%1").arg(d));
            QVERIFY(day);
            QCOMPARE(day->text(), days[d - 1]);
            // Nothing has been ticked in the shared fixture, so this is the starting state: the
            // days and the time are locked until the alarm is enabled.
            QVERIFY(!day->isEnabled());
            QVERIFY(day->x() > previousX);
            previousX = day->x();
        }
        auto* time = f.find<QLineEdit>(QStringLiteral("Alrm3_t"));
        QVERIFY(time);
        QVERIFY(!time->isEnabled());
    }

    // The operator picks a state switch: the boxes go; "Выбрать действия" brings them back
    // with what they held.
    void pickingHidesAndShowsTheBoxes() {
        PagesFixture f;
        auto* list = f.find<QComboBox>(QStringLiteral("P1_act_fr_off"));
        auto* pulseOn = f.find<QLineEdit>(QStringLiteral("P1O2fr_off_ll"));
        auto* mode = f.find<QComboBox>(QStringLiteral("P1O4_mode_frof"));
        QVERIFY(list && pulseOn && mode);
        // Both values differ from what an untouched box would be expected to hold, so the checks
        // at the end can tell whether hiding and showing reset them.
        pulseOn->setText(QStringLiteral("700"));
        mode->setCurrentIndex(4);
        const ActionList freqOff{QStringLiteral("P1_act_fr_off"), image::naming::input1FreqOff()};

        // Real key presses are needed here, because setting the index from code does not run the
        // handler. Two steps down from index 0 reach index 2.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), QStringLiteral("Перейти в режим \"запись\""));
        // isHidden() asks about the box's own state. The fixture is never shown on screen, so
        // isVisible() would be false for all boxes and prove nothing.
        for (int n = 1; n <= 4; ++n)
            QVERIFY(box(f, freqOff, n)->isHidden());

        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->currentIndex(), 0);
        for (int n = 1; n <= 4; ++n)
            QVERIFY(!box(f, freqOff, n)->isHidden());
        QCOMPARE(pulseOn->text(), QStringLiteral("700"));
        QCOMPARE(mode->currentIndex(), 4);
        // The neighbouring tab's boxes never moved.
        QVERIFY(!f.find<QGroupBox>(QStringLiteral("P1_O1fr_on_A"))->isHidden());
    }

    // Index 2 would hide the boxes if the operator picked it. Here they must stay shown, which is
    // why code that fills the lists has to call runVisibilityHandlers() afterwards.
    void settingAnIndexFromCodeRunsNoHandler() {
        PagesFixture f;
        for (const ActionList& list : actionLists())
            f.find<QComboBox>(list.name)->setCurrentIndex(2);
        for (const ActionList& list : actionLists())
            for (int n = 1; n <= 4; ++n)
                QVERIFY2(!box(f, list, n)->isHidden(), qPrintable(list.name));
    }

    // After a decode the window runs every handler: each group box ends up shown exactly when
    // its list stands at index 0, whatever it showed before.
    void runVisibilityHandlersFollowsEveryList() {
        PagesFixture f;
        const std::vector<ActionList> lists = actionLists();
        QCOMPARE(lists.size(), std::size_t(16));
        for (int round = 0; round < 4; ++round) {
            // Shifts the indexes by one each round, so every list stands at 0 in exactly one of
            // the four rounds. List 5, for example, takes 1, 2, 3 and 0: its boxes are hidden
            // three times and then shown, while list 0 starts shown and is hidden from round 1 on.
            for (std::size_t i = 0; i < lists.size(); ++i)
                f.find<QComboBox>(lists[i].name)->setCurrentIndex(int(i + round) % 4);
            // The indexes were set from code, so the boxes still show the previous round's state
            // until this call.
            f.pages.runVisibilityHandlers();
            for (std::size_t i = 0; i < lists.size(); ++i) {
                // Worked out from the round and not read back from the combo box, so the expected
                // value does not depend on the widget under test.
                const bool shown = int(i + round) % 4 == 0;
                for (int n = 1; n <= 4; ++n)
                    QVERIFY2(
                        box(f, lists[i], n)->isHidden() != shown,
                        qPrintable(QStringLiteral("%1 round %2").arg(lists[i].name).arg(round)));
            }
        }
    }

    // The page in the browser takes its rules from the image layer's table: it names the
    // window's lists and boxes, in the order of the window's handlers.
    void sharedRulesNameTheWindowsControls() {
        const PagesFixture& f = *m_shared;
        const std::vector<ActionList> lists = actionLists();
        const std::vector<image::OutputVisibilityRule>& rules = image::outputVisibilityRules();
        // Must come before the loop, which uses one index for both tables.
        QCOMPARE(rules.size(), lists.size());
        for (std::size_t i = 0; i < rules.size(); ++i) {
            QCOMPARE(QString::fromStdString(rules[i].action), lists[i].name);
            // The rule keeps its boxes in an array from 0, while output() counts from 1, hence n -
            // 1 on one side only.
            for (int n = 1; n <= 4; ++n)
                QCOMPARE(QString::fromStdString(rules[i].boxes[n - 1]),
                         QString::fromStdString(lists[i].boxes.output(n).box));
        }
        QVERIFY(image::outputBoxesShown(0) && !image::outputBoxesShown(1));
        QCOMPARE(image::alarmEnableRules().size(), std::size_t(5));
        for (const image::AlarmEnableRule& rule : image::alarmEnableRules()) {
            QVERIFY(f.find<QCheckBox>(QString::fromStdString(rule.enable)));
            QVERIFY(f.find<QLineEdit>(QString::fromStdString(rule.time)));
            for (const std::string& day : rule.days)
                QVERIFY(f.find<QCheckBox>(QString::fromStdString(day)));
        }
    }

    void tickingEnablesTimeAndDays() {
        PagesFixture f;
        auto* enable = f.find<QCheckBox>(QStringLiteral("Alrm2_en"));
        auto* time = f.find<QLineEdit>(QStringLiteral("Alrm2_t"));
        auto* monday = f.find<QCheckBox>(QStringLiteral("Alrm2_d1"));
        auto* sunday = f.find<QCheckBox>(QStringLiteral("Alrm2_d7"));
        QVERIFY(enable && time && monday && sunday);

        // click() acts like the operator's mouse and toggles the box: this first one ticks the
        // alarm, the second one below clears it.
        enable->click();
        QVERIFY(time->isEnabled() && monday->isEnabled() && sunday->isEnabled());
        // Stored as a property on the edit, apart from its displayed text; it has to survive the
        // field being disabled.
        time->setProperty("formText", QStringLiteral(" 7:05"));
        // Has to happen while the alarm is ticked, since click() does nothing on a disabled check
        // box.
        sunday->click();

        enable->click();
        QVERIFY(!time->isEnabled() && !monday->isEnabled() && !sunday->isEnabled());
        QCOMPARE(time->property("formText").toString(), QStringLiteral(" 7:05"));
        QVERIFY(sunday->isChecked());
        // Alarms are independent of each other, and the action side never follows.
        QVERIFY(!f.find(QStringLiteral("Alrm1_t"))->isEnabled());
        QVERIFY(f.find(QStringLiteral("Alrm2_act"))->isEnabled());
        QVERIFY(f.find(QStringLiteral("A2_O1A"))->isEnabled());
    }

    void applyAlarmEnableRulesAfterSettingFromCode() {
        PagesFixture f;
        // Mixes both states, so a call that enabled all alarms, or none, would fail. Entry 0 is
        // alarm 1, so alarms 2 and 5 stay locked.
        const std::array<bool, 5> ticked{true, false, true, true, false};
        for (int k = 1; k <= 5; ++k) {
            auto* enable = f.find<QCheckBox>(QStringLiteral("Alrm%1_en").arg(k));
            // Holds back the check box's signals until the end of this pass of the loop. No
            // handler can react to setChecked(), so only the explicit call below can bring the
            // fields into line.
            const QSignalBlocker quiet(enable);
            enable->setChecked(ticked[k - 1]);
        }
        f.pages.applyAlarmEnableRules();
        for (int k = 1; k <= 5; ++k) {
            const QString prefix = QStringLiteral("Alrm%1_").arg(k);
            QCOMPARE(f.find(prefix + "t")->isEnabled(), ticked[k - 1]);
            for (int d = 1; d <= 7; ++d)
                QCOMPARE(f.find(prefix + QStringLiteral("d%1").arg(d))->isEnabled(), ticked[k - 1]);
        }
    }

private:
    // One shared set of pages for the read-only checks; the others build their own.
    PagesFixture& fixture() { return *m_shared; }
    // Filled by initTestCase() and null before it. Tests reaching it through fixture() must leave
    // the controls as they found them, or later tests would see the change.
    std::unique_ptr<PagesFixture> m_shared;
};

// The pages are widgets and need a full QApplication, which this macro creates before the test
// object.
QTEST_MAIN(SettingsPagesTest)
#include "tst_settings_pages.moc"

/*
 * Exercises a time entry box with an hour and minute mask, both by key presses and by setting its
 * five-character form text from code. Typed digits stay where they land, while text set from code
 * has each side of the colon pushed right with blanks. Each test builds its own box, so no state
 * passes between them; a slot ending in _data supplies the rows for the slot of the same name.
 */
#include "app/pages/time_edit.h"

#include <QTest>

using namespace programmer;
using namespace programmer::app;

// What the masked line edit gives: text() drops the empty positions, displayText() shows
// them as "_"; formText keeps all five positions with blanks.
class TimeEditTest : public QObject {
    Q_OBJECT
private slots:
    void emptyBoxReadsBlanks() {
        TimeEdit edit;
        // An empty box gives five characters, not an empty string, so isEmpty() on formText cannot
        // tell that no time was entered.
        QCOMPARE(edit.formText(), QStringLiteral("  :  "));
        QCOMPARE(edit.text(), QStringLiteral(":"));
        QCOMPARE(edit.displayText(), QStringLiteral("__:__"));
    }

    void typing_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("formText");
        QTest::addColumn<QString>("text");
        QTest::newRow("four digits") << "0730"
                                     << "07:30"
                                     << "07:30";
        QTest::newRow("letters are refused") << "ab"
                                             << "  :  "
                                             << ":";
        QTest::newRow("letters between digits") << "1x2y3z4"
                                                << "12:34"
                                                << "12:34";
        // The digit stays in the tens place where it was typed; typing does not push it right, as
        // setFormText does with the 7 of "7:5".
        QTest::newRow("one digit") << "7"
                                   << "7 :  "
                                   << "7:";
    }
    void typing() {
        QFETCH(QString, keys);
        TimeEdit edit;
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, keys);
        QTEST(edit.formText(), "formText");
        QTEST(edit.text(), "text");
    }

    void typingLettersLeavesTheTimeAlone() {
        TimeEdit edit;
        edit.setFormText(QStringLiteral("12:34"));
        edit.setCursorPosition(0);
        // The colon is the mask's own separator, yet typing it must leave the digits alone just as
        // the letters do.
        QTest::keyClicks(&edit, QStringLiteral("xy:-"));
        QCOMPARE(edit.formText(), QStringLiteral("12:34"));
    }

    void formTextRoundTrips_data() {
        QTest::addColumn<QString>("formText");
        QTest::addColumn<QString>("displayText");
        QTest::addColumn<QString>("text");
        QTest::newRow("one-digit hour and minute") << " 7: 5"
                                                   << "_7:_5"
                                                   << "7:5";
        QTest::newRow("one-digit hour") << " 7:05"
                                        << "_7:05"
                                        << "7:05";
        QTest::newRow("full") << "23:59"
                              << "23:59"
                              << "23:59";
        QTest::newRow("empty") << "  :  "
                               << "__:__"
                               << ":";
        QTest::newRow("hour only") << "12:  "
                                   << "12:__"
                                   << "12:";
    }
    void formTextRoundTrips() {
        QFETCH(QString, formText);
        TimeEdit edit;
        // Fills all four digit places first, so a place that the second call failed to blank would
        // still show an 8.
        edit.setFormText(QStringLiteral("88:88"));
        edit.setFormText(formText);
        QCOMPARE(edit.formText(), formText);
        QTEST(edit.displayText(), "displayText");
        QTEST(edit.text(), "text");
    }

    // A plain setText() would slide a digit left past a blank ("7_:5_"); formText does not.
    void plainSetTextLosesPositions() {
        TimeEdit edit;
        edit.setText(QStringLiteral(" 7: 5"));
        QCOMPARE(edit.displayText(), QStringLiteral("7_:5_"));
    }

    void looseTextIsAligned_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("formText");
        QTest::newRow("no padding") << "7:5"
                                    << " 7: 5";
        // Each side of the colon is fitted on its own: "123" loses its first digit and becomes
        // "23", while "7" gains a blank in front.
        QTest::newRow("three digits keep the last two") << "123:7"
                                                        << "23: 7";
        QTest::newRow("empty") << ""
                               << "  :  ";
    }
    void looseTextIsAligned() {
        QFETCH(QString, given);
        TimeEdit edit;
        edit.setFormText(given);
        QTEST(edit.formText(), "formText");
    }

    void formTextIsTheBindingProperty() {
        TimeEdit edit;
        // setProperty() returns true only for a property the class declares; for an unknown name
        // it would add a dynamic property and return false.
        QVERIFY(edit.setProperty("formText", QStringLiteral(" 9:30")));
        QCOMPARE(edit.property("formText").toString(), QStringLiteral(" 9:30"));
    }
};

QTEST_MAIN(TimeEditTest)
#include "tst_time_edit.moc"

// The window marks the edit boxes whose text the device will not hold, and asks before a
// save of such values.
#include "held_values_window.h"

#include "app/form_binding.h"
#include "app/held_marks.h"

#include "image/codec.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

// A box that was never marked may lack the property; the invalid QVariant then converts to false.
bool marked(const QLineEdit* edit) {
    return edit->property(HeldMarks::kMarkedProperty).toBool();
}

// A file that cannot be opened gives empty bytes, so comparing it with an encoded image fails
// instead of stopping the test here.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests type into a real window and wait for the marks. Where a save is tried, the seams stand
// in for the dialogs: they supply the answer and file name and record what was asked.
class TestHeldValuesWindow : public QObject {
    Q_OBJECT
private slots:
    void typingMarksTheBox_data();
    void typingMarksTheBox();
    void markFollowsTheAlarmEnableBox();
    void saveAsksFirst_data();
    void saveAsksFirst();
    void saveWithEveryValueFittingAsksNothing();
};

void TestHeldValuesWindow::typingMarksTheBox_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tooltip");
    // 30000 ms is 300 steps of 100 ms. One byte keeps 300 - 256 = 44, which reads back as 4400.
    QTest::newRow("duration too large")
        << "P1O1l_ll"
        << "30000"
        << "Устройство сохранит «4400»: больше наибольшего значения (от 0 до 25500 ms).";
    // 150 / 100 leaves 1 whole step, so 100 is kept.
    QTest::newRow("not a step") << "P2_l_h"
                                << "150"
                                << "Устройство сохранит «100»: не кратно шагу 100 ms.";
    // 62 / 5 gives 12 whole steps, and 12 * 5 is 60.
    QTest::newRow("transmit time") << "Tr_len"
                                   << "62"
                                   << "Устройство сохранит «60»: не кратно шагу 5 мин.";
    // The low 8 bits of -1 are 255.
    QTest::newRow("count below zero") << "A2O3_n"
                                      << "-1"
                                      << "Устройство сохранит «255»: меньше нуля.";
    // Text that is not a whole number counts as 0; the leading 2 is not used.
    QTest::newRow("not a number") << "Fr_h"
                                  << "2k"
                                  << "Устройство сохранит «0»: не целое число.";
}

void TestHeldValuesWindow::typingMarksTheBox() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, tooltip);
    Window w;
    QLineEdit* edit = w.edit(control.toLatin1().constData());
    QVERIFY(edit);
    // Taken before typing, so that it can be compared with the geometry of the marked box.
    const QRect geometry = edit->geometry();
    w.type(control.toLatin1().constData(), text);
    // The mark may come some time after the last key, so the test polls for up to 5 seconds
    // instead of checking at once.
    QTRY_VERIFY_WITH_TIMEOUT(marked(edit), 5000);
    QCOMPARE(edit->toolTip(), tooltip);
    QCOMPARE(edit->geometry(), geometry); // the mark does not move the layout
    QVERIFY(edit->palette().color(QPalette::Base) != w.window.palette().color(QPalette::Base));
    // A value that fits takes the mark away.
    w.type(control.toLatin1().constData(), QStringLiteral("200"));
    // 200 fits all the rows: 2 steps of 100 ms, 40 steps of 5 minutes, or a plain number below
    // 256.
    QTRY_VERIFY_WITH_TIMEOUT(!marked(edit), 5000);
    QVERIFY(edit->toolTip().isEmpty());
}

void TestHeldValuesWindow::markFollowsTheAlarmEnableBox() {
    Window w;
    auto* enable = w.window.findChild<QCheckBox*>(QStringLiteral("Alrm3_en"));
    QLineEdit* time = w.edit("Alrm3_t");
    // The alarm has to be enabled first, since the time is marked only while its alarm is on.
    enable->setChecked(true);
    time->setFocus();
    time->setCursorPosition(0);
    // Four digits are typed from the first position, without the colon: 25 hours and 99 minutes is
    // no time of day.
    QTest::keyClicks(time, QStringLiteral("2599"));
    QTRY_VERIFY_WITH_TIMEOUT(marked(time), 5000);
    QVERIFY(time->toolTip().contains(QStringLiteral("такого времени нет")));
    enable->setChecked(false); // a disabled alarm never fires
    QTRY_VERIFY_WITH_TIMEOUT(!marked(time), 5000);
}

void TestHeldValuesWindow::saveAsksFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Отмена") << "Отмена" << false;
    QTest::newRow("box closed") << "" << false;
    QTest::newRow("Сохранить как есть") << "Сохранить как есть" << true;
}

void TestHeldValuesWindow::saveAsksFirst() {
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    Window w;
    // The name is set for the refused cases too, so the later check that no such file exists means
    // that nothing was written.
    w.seams.nextSaveName = dir.filePath(QStringLiteral("held.cff"));
    w.seams.answer = answer;
    // Two values that do not fit, to show that both are listed in a single question. 300 becomes
    // 300 - 256 = 44, and 30000 ms becomes 44 steps, or 4400.
    w.type("P1O1l_n", QStringLiteral("300"));
    w.type("P1_l_l", QStringLiteral("30000"));
    w.save();
    QCOMPARE(w.seams.questions, 1);
    QCOMPARE(w.seams.title, QStringLiteral("Проверка значений"));
    QCOMPARE(w.seams.buttons,
             (QStringList{QStringLiteral("Сохранить как есть"), QStringLiteral("Отмена")}));
    // Enter and Esc both lead to the cancel button, so a key pressed without reading cannot start
    // the save.
    QCOMPARE(w.seams.defaultButton, QStringLiteral("Отмена"));
    QCOMPARE(w.seams.escapeButton, QStringLiteral("Отмена"));
    QVERIFY2(w.seams.text.contains(QStringLiteral("Вход 1 › В режиме обычного входа › События 1 и "
                                                  "2 › Переход 1-->0 на время: «30000» → «4400»")),
             qPrintable(w.seams.text));
    QVERIFY2(w.seams.text.contains(QStringLiteral("Выход 1 › Количество: «300» → «44»")),
             qPrintable(w.seams.text));
    // The question comes before the file dialog: a refusal leaves both the dialog and the done
    // message uncalled, and is not reported as an error.
    QCOMPARE(w.seams.saveDialogs, saved ? 1 : 0);
    QCOMPARE(w.seams.doneMessages, saved ? 1 : 0);
    QVERIFY(w.seams.errors.isEmpty());
    QCOMPARE(QFile::exists(w.seams.nextSaveName), saved);
    if (saved) {
        // The file holds what the number conversion stores: 30000 ms as 44, 300 as 44.
        const image::Image expected = image::encode(w.window.binding().read());
        QCOMPARE(fileBytes(w.seams.nextSaveName), toBytes(expected));
        QCOMPARE(int(expected[5]), 44);
        QCOMPARE(int(expected[11]), 44);
    }
}

void TestHeldValuesWindow::saveWithEveryValueFittingAsksNothing() {
    QTemporaryDir dir;
    Window w;
    w.seams.nextSaveName = dir.filePath(QStringLiteral("fits.cff"));
    // 25500 ms is 255 steps, the largest count that one byte holds, so this is the upper edge of
    // what passes without a question.
    w.type("P1_l_l", QStringLiteral("25500"));
    w.save();
    QCOMPARE(w.seams.questions, 0);
    QCOMPARE(w.seams.doneMessages, 1);
    QCOMPARE(fileBytes(w.seams.nextSaveName), toBytes(image::encode(w.window.binding().read())));
}

QTEST_MAIN(TestHeldValuesWindow)
#include "tst_held_values_window.moc"

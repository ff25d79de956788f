// The window for every operator: every page by keyboard, every control named for a screen
// reader, no typed work lost on close, files dropped on the window, Russian file dialogs.
#include "app_fixture.h"

#include "app/form_binding.h"
#include "app/page_control.h"
#include "app/russian_file_model.h"
#include "app/ui_seams.h"

#include "support/test_files.h"

#include "image/codec.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QSet>
#include <QTabBar>
#include <QUrl>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

// A widget without an accessibility interface gives an empty name, so a missing interface fails
// the non-empty check in the test just like a missing name. Qt keeps ownership of the interface;
// the caller must not delete it.
QString accessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

QAccessible::Role accessibleRole(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->role() : QAccessible::NoRole;
}

// qobject_cast also accepts derived classes, so a subclass of one of these three counts as an
// entry control too. The naming test and the tab order test share this definition, so a new kind
// of entry control added here is covered by both.
bool isEntryControl(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QCheckBox*>(widget);
}

// Every output group box, every page and inner tab shown, so that the focus chain takes in
// every control.
void showEverything(MainWindow& window) {
    // findChildren searches the whole tree, so boxes nested inside pages and inner tabs are
    // reached as well.
    for (QGroupBox* box : window.findChildren<QGroupBox*>())
        box->setVisible(true);
}

// click() toggles the box and emits clicked, as an operator's click does, so a second call with
// the same name undoes the first. The title test relies on that.
void tick(Shell& shell, const char* name) {
    shell.find<QCheckBox>(QLatin1String(name))->click();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test but the file dialog one builds its own Shell, once per row, so no test
// sees the form left by another.
class TestEveryOperator : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsNamedFromTheTable();
    void pageTabsArePageTabs();
    void pageKeysFromAnywhere_data();
    void pageKeysFromAnywhere();
    void arrowsOnTheTabMoveBetweenPages();
    void tabOrderReadsEachFrameTopToBottom();
    void titleNamesTheFileAndMarksChanges();
    void closeAsksOnlyWhenThereIsWorkToLose_data();
    void closeAsksOnlyWhenThereIsWorkToLose();
    void saveProposesTheLastFile();
    void droppedFiles_data();
    void droppedFiles();
    void fileDialogSpeaksRussian();
};

// Through the accessibility interface, as a screen reader asks: every entry control of the
// window has a name, no two alike, and a list is not named by its value.
void TestEveryOperator::everyControlIsNamedFromTheTable() {
    Shell shell;
    QStringList names;
    int controls = 0;
    for (QWidget* widget : shell.window.findChildren<QWidget*>()) {
        if (!isEntryControl(widget))
            continue;
        ++controls;
        const QString name = accessibleName(widget);
        QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
        // A non-empty name is not enough for a list: one that reports its current item as its name
        // would pass the check above and yet tell the operator nothing about which field it is.
        if (auto* list = qobject_cast<QComboBox*>(widget))
            QVERIFY2(name != list->currentText(), qPrintable(widget->objectName() + ": " + name));
        names << name;
    }
    // The table's controls and the port list.
    QCOMPARE(controls, int(shell.window.binding().size()) + 1);
    // The set drops duplicates, so two controls with one name make it smaller than the list: three
    // names with two alike give 2 against 3.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    const auto named = [&](const char* objectName) {
        return accessibleName(shell.find(QLatin1String(objectName)));
    };
    // The full texts pin down the order of the parts, from the outside in: the input, its mode,
    // the events, the transition, the output and last the field itself. The checks above would
    // accept any wording that is unique.
    QCOMPARE(named("P1O1l_ll"), QStringLiteral("Вход 1, В режиме обычного входа, События 1 и 2, "
                                               "Переход 1-->0 на время, Выход 1, Длительность 1"));
    QCOMPARE(named("P3_act_h"), QStringLiteral("Вход 3, Переход 0-->1 на время, Действие"));
    QCOMPARE(named("Pause_l1"),
             QStringLiteral("Вход 1, Прием посылок, Длительность паузы : от, до"));
    QCOMPARE(named("Port2_stop_st"), QStringLiteral("Основные параметры, Состояние \"стоп\", "
                                                    "Выход 2"));
    QCOMPARE(named("ComSelect"), QStringLiteral("Порт"));
    // The progress bar is not an entry control, so the loop above passes it by and its name is
    // checked here alone.
    QCOMPARE(named("ProgressBar1"), QStringLiteral("Ход обмена"));
    QCOMPARE(named("Bevel4"), QStringLiteral("Состояние \"стоп\""));
    QCOMPARE(named("Bevel6"), QStringLiteral("Состояние \"передача\""));
    QCOMPARE(named("Bevel5"), QStringLiteral("Состояние \"запись\""));
}

void TestEveryOperator::pageTabsArePageTabs() {
    Shell shell;
    PageControl* pages = shell.window.pageControl();
    // Each tab must report the page tab role, the text shown on it and whether it is selected. A
    // new window stands on page 0, so exactly that tab is expected to be selected.
    for (int i = 0; i < pages->count(); ++i) {
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(pages->tab(i));
        QVERIFY(tab);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), pages->tabText(i));
        // The state is a bit field, to which QCOMPARE cannot bind a reference; the cast makes a
        // plain bool of it.
        QCOMPARE(bool(tab->state().selected), i == 0);
    }
    QAccessibleInterface* third = QAccessible::queryAccessibleInterface(pages->tab(2));
    // The press goes through the accessibility action, with no mouse or key event, as assistive
    // software does it. Both the current page and the tab's reported state have to follow.
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pages->currentIndex(), 2);
    QVERIFY(third->state().selected);
    QCOMPARE(accessibleRole(shell.find("ProgressBar1")), QAccessible::ProgressBar);
}

void TestEveryOperator::pageKeysFromAnywhere_data() {
    QTest::addColumn<QString>("focus"); // where the focus stands; empty: the page's tab
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    // The columns are declared as int, and QFETCH needs the exact column type, so keys and
    // modifiers travel as int and are cast back when the key is sent.
    const int ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Tab on the main page") << "Connect" << 0 << int(Qt::Key_Tab) << ctrl << 1;
    QTest::newRow("Ctrl+Tab in an edit box") << "P1_l_l" << 1 << int(Qt::Key_Tab) << ctrl << 2;
    // Pages run from 0 to 9, so a step forward from 9 lands on 0, and the wrapping row below steps
    // back from 0 to 9.
    QTest::newRow("Ctrl+Tab wraps") << "Alrm5_en" << 9 << int(Qt::Key_Tab) << ctrl << 0;
    // Qt reports Tab with Shift held as Key_Backtab, so the backward rows send that key and not
    // Key_Tab.
    QTest::newRow("Ctrl+Shift+Tab") << "Port1_mode" << 1 << int(Qt::Key_Backtab) << ctrlShift << 0;
    QTest::newRow("Ctrl+Shift+Tab wraps") << "" << 0 << int(Qt::Key_Backtab) << ctrlShift << 9;
    QTest::newRow("Ctrl+PgDn in a list") << "P3_act_l" << 3 << int(Qt::Key_PageDown) << ctrl << 4;
    QTest::newRow("Ctrl+PgUp on a check box")
        << "Alrm2_en" << 6 << int(Qt::Key_PageUp) << ctrl << 5;
    // The focus column is empty here as in the row that starts on the page's own tab. The test
    // tells the two apart by this row's name, so a change to the name must be made in both places.
    QTest::newRow("Ctrl+PgDn on an inner tab") << "" << 2 << int(Qt::Key_PageDown) << ctrl << 3;
}

void TestEveryOperator::pageKeysFromAnywhere() {
    QFETCH(QString, focus);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    Shell shell;
    shell.window.show();
    // Keyboard focus belongs to the active window; without this wait hasFocus() below could stay
    // false whatever the page control does.
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    PageControl* pages = shell.window.pageControl();
    // The starting page has to be current before the focus is set, because a control on a page
    // that is not shown cannot hold the focus.
    pages->setCurrentIndex(from);
    QWidget* target = focus.isEmpty() ? pages->tab(from) : shell.find(focus);
    if (QTest::currentDataTag() == QByteArray("Ctrl+PgDn on an inner tab"))
        target = pages->page(from)->findChild<QTabBar*>();
    // A mistyped control name or a page without an inner tab bar stops the row here, before the
    // pointer is used.
    QVERIFY(target);
    target->setFocus();
    // The window system may deliver the focus change later, so the check retries while events are
    // processed.
    QTRY_VERIFY(target->hasFocus());

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(pages->currentIndex(), to);
    // The focus goes to the tab of the page shown, visibly.
    QVERIFY(pages->tab(to)->hasFocus());
}

void TestEveryOperator::arrowsOnTheTabMoveBetweenPages() {
    Shell shell;
    shell.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    PageControl* pages = shell.window.pageControl();
    // Tab from the main page's last control reaches the page tabs.
    shell.find("Rec_sleep")->setFocus();
    // The key is sent to the control that holds the focus, and Qt's own focus chain decides where
    // it goes; this checks the link from the page's content back to the row of tabs.
    QTest::keyClick(shell.find("Rec_sleep"), Qt::Key_Tab);
    QVERIFY(pages->tab(0)->hasFocus());
    QTest::keyClick(pages->tab(0), Qt::Key_Right);
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(pages->tab(1)->hasFocus());
    QTest::keyClick(pages->tab(1), Qt::Key_End);
    QCOMPARE(pages->currentIndex(), 9);
    QTest::keyClick(pages->tab(9), Qt::Key_Home);
    QCOMPARE(pages->currentIndex(), 0);
    // Left on the first tab stays there, unlike Ctrl+Shift+Tab, which goes from page 0 to page 9.
    QTest::keyClick(pages->tab(0), Qt::Key_Left);
    QCOMPARE(pages->currentIndex(), 0);
    // The next Tab goes into the page, and only the current page's tab takes the focus.
    pages->setCurrentIndex(4);
    pages->tab(4)->setFocus();
    QTest::keyClick(pages->tab(4), Qt::Key_Tab);
    // focusWidget() of the window names the control that received the focus: the first one to be
    // filled in on page 4.
    QCOMPARE(shell.window.focusWidget()->objectName(), QStringLiteral("P4_l_l"));
    // The tabs act as a single stop in the tab order: tab 4 accepts the focus and the other tabs
    // have NoFocus. Were they all focusable, Tab would have to pass through every one of them to
    // reach the page.
    for (int i = 0; i < pages->count(); ++i)
        QCOMPARE(pages->tab(i)->focusPolicy() == Qt::NoFocus, i != 4);
}

// Within every frame the focus goes top to bottom, and left to right along a row.
void TestEveryOperator::tabOrderReadsEachFrameTopToBottom() {
    Shell shell;
    showEverything(shell.window);
    int steps = 0;
    for (QWidget* widget : shell.window.findChildren<QWidget*>()) {
        if (!isEntryControl(widget))
            continue;
        // The focus chain is a ring over all widgets of the window, labels and frames included.
        // The walk skips whatever is not an entry control reachable by Tab and ends at the
        // starting widget if there is no other.
        QWidget* next = widget->nextInFocusChain();
        while (next != widget && !(isEntryControl(next) && next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        // pos() is relative to the parent, so the two positions can be compared only when both
        // controls lie in the same frame. Steps from one frame to another are left out.
        if (next->parentWidget() != widget->parentWidget() || next == widget)
            continue;
        const QPoint here = widget->pos(), there = next->pos();
        // Four pixels of slack let controls of one row differ a little in height. From (10, 100),
        // a next control at (10, 97) passes as the same row, (120, 20) passes as the top of a
        // column to the right, and (10, 20) fails.
        if (there.y() < here.y() - 4 && there.x() <= here.x()) {
            // Back up only to start the frame's next column, which stands to the right.
            QFAIL(qPrintable(widget->objectName() + QStringLiteral(" → ") + next->objectName()));
        }
        ++steps;
    }
    // The count guards the test itself: if the walk found no neighbours within a frame, the loop
    // would check nothing and pass.
    QVERIFY2(steps > 250, qPrintable(QString::number(steps)));
}

void TestEveryOperator::titleNamesTheFileAndMarksChanges() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.cff"));
    QVERIFY(writeFile(path, toBytes(fileImage())));
    Shell shell;
    QCOMPARE(shell.window.windowTitle(), QStringLiteral("Программатор"));
    QVERIFY(!shell.window.isWindowModified());

    tick(shell, "Stop_sleep");
    // The mark is allowed to follow the edit after a turn of the event loop, hence the retrying
    // check. After a load or a save it is checked at once.
    QTRY_VERIFY(shell.window.isWindowModified());
    QVERIFY(shell.window.holdsChanges());
    // Undone by hand, the change is gone.
    tick(shell, "Stop_sleep");
    QTRY_VERIFY(!shell.window.isWindowModified());

    shell.window.openConfigFile(path);
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unchanged whether
    // or not the window is modified, so the mark is tested through isWindowModified().
    QCOMPARE(shell.window.windowTitle(), QStringLiteral("site.cff[*] — Программатор"));
    QVERIFY(!shell.window.isWindowModified());
    shell.find<QLineEdit>("Tr_len")->setText(QStringLiteral("7"));
    QTRY_VERIFY(shell.window.isWindowModified());

    // The name is given without a suffix, and the title must show the file actually written,
    // other.cff, not the name as chosen.
    shell.seams.nextSaveName = dir.filePath(QStringLiteral("other"));
    shell.find<QPushButton>("Save")->click();
    QCOMPARE(shell.window.windowTitle(), QStringLiteral("other.cff[*] — Программатор"));
    QVERIFY(!shell.window.isWindowModified());
}

void TestEveryOperator::closeAsksOnlyWhenThereIsWorkToLose_data() {
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("saveName"); // what the save dialog gives; empty: cancelled
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // The answer plays no part in this row: with nothing changed, the question must not appear at
    // all.
    QTest::newRow("unchanged") << false << ""
                               << "" << false << true << false;
    QTest::newRow("don't save") << true << "Не сохранять"
                                << "" << true << true << false;
    QTest::newRow("cancel") << true << "Отмена"
                            << "" << true << false << false;
    QTest::newRow("save") << true << "Сохранить"
                          << "kept.cff" << true << true << true;
    // Choosing to save and then leaving the save dialog counts as not saved, so the window must
    // stay open with the changes in it.
    QTest::newRow("save, dialog cancelled") << true << "Сохранить"
                                            << "" << true << false << false;
}

void TestEveryOperator::closeAsksOnlyWhenThereIsWorkToLose() {
    QFETCH(bool, change);
    QFETCH(QString, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    Shell shell;
    shell.window.show();
    if (change)
        tick(shell, "R_4ns");
    // Both replies must be in place before close(), which runs the question and the save dialog
    // before it returns.
    shell.seams.nextAnswer = answer;
    shell.seams.nextSaveName = saveName.isEmpty() ? QString() : dir.filePath(saveName);

    // close() returns false when the window refuses the close event, which is how the cancel rows
    // keep it open.
    QCOMPARE(shell.window.close(), closed);
    // Comparing the whole list checks the wording and also that the question came once, or not at
    // all when nothing had changed.
    QCOMPARE(shell.seams.askedTexts,
             asked ? QStringList{QStringLiteral("Сохранить изменения?")} : QStringList());
    QCOMPARE(shell.window.isVisible(), !closed);
    QCOMPARE(QFile::exists(shell.seams.nextSaveName), saved);
    // Closing hides the window but the Shell still owns it, so the form can be read afterwards and
    // encoded for comparison with the saved file.
    if (saved)
        QCOMPARE(readFile(shell.seams.nextSaveName),
                 toBytes(image::encode(shell.window.binding().read())));
}

void TestEveryOperator::saveProposesTheLastFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.cff"));
    QVERIFY(writeFile(path, toBytes(fileImage())));
    Shell shell;
    shell.find<QPushButton>("Save")->click();
    // No file has been loaded or saved yet, so there is no name to propose. After the load below,
    // the full path is proposed, not just the file name.
    QCOMPARE(shell.seams.proposedSaveName, QString());
    shell.window.openConfigFile(path);
    shell.find<QPushButton>("Save")->click();
    QCOMPARE(shell.seams.proposedSaveName, path);

    // The seam shows only what the window asks for. Here the real dialog is built, without being
    // run, to check that a proposed path comes back as its selected file.
    const auto dialog = makeFileDialog(&shell.window, true, path);
    QCOMPARE(dialog->selectedFiles(), QStringList{path});
}

void TestEveryOperator::droppedFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loaded");
    QTest::newRow(".cff") << "site.cff" << true;
    QTest::newRow(".CFF") << "SITE.CFF" << true;
    // This file holds the same valid image as the others, so the refusal rests on its name alone.
    QTest::newRow("other") << "notes.txt" << false;
}

void TestEveryOperator::droppedFiles() {
    QFETCH(QString, name);
    QFETCH(bool, loaded);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, toBytes(fileImage())));
    Shell shell;
    shell.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(100, 100);
    // The events are built by hand and sent straight to the window, so no real drag is needed. The
    // enter event has to be accepted in every row, the text file included: refusal comes at the
    // drop, where an error can be shown.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shell.window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shell.window, &drop);

    QCOMPARE(shell.seams.doneMessages, loaded ? 1 : 0);
    QCOMPARE(shell.seams.errors.size(), loaded ? 0 : 1);
    // One comparison serves both outcomes: the form must encode to the file's image after a load
    // and must differ from it after a refusal.
    QCOMPARE(image::encode(shell.window.binding().read()) == fileImage(), loaded);
    QCOMPARE(shell.window.filePath(), loaded ? path : QString());
    if (!loaded)
        QVERIFY(shell.seams.errors.first().contains(name));
}

// The suites run under LANG=C.UTF-8: Qt's own list would say "256 bytes".
void TestEveryOperator::fileDialogSpeaksRussian() {
    QTemporaryDir dir;
    // Only the size matters to this test; the content is never loaded.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("site.cff")), QByteArray(256, '\0')));
    QWidget parent;
    const auto dialog = makeFileDialog(&parent, false);
    dialog->setDirectory(dir.path());
    auto* files = dialog->findChild<QFileSystemModel*>();
    QVERIFY(files);
    // The dialog shows its files through a proxy model, so the texts are read from there, as the
    // operator sees them, and not from the file system model beneath.
    QAbstractItemModel* shown = dialog->proxyModel();
    QVERIFY(shown);
    QModelIndex name;
    // QFileSystemModel reads the folder in the background, so the search is repeated until the
    // file turns up. It starts at the folder's first row, mapped into the proxy; with no match,
    // value(0) gives an invalid index and the retry goes on.
    QTRY_VERIFY((name = shown
                            ->match(shown->index(0, 0,
                                                 dialog->proxyModel()->mapFromSource(
                                                     files->index(dir.path()))),
                                    Qt::DisplayRole, QStringLiteral("site.cff"))
                            .value(0))
                    .isValid());
    QCOMPARE(name.siblingAtColumn(1).data().toString(), QStringLiteral("256 байт"));
    QCOMPARE(name.siblingAtColumn(2).data().toString(), QStringLiteral("Файл конфигурации"));
    // The time of a file just written changes with every run, so only the shape is checked: day,
    // month and four-digit year with dots, then hours and minutes.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))
                .match(name.siblingAtColumn(3).data().toString())
                .hasMatch());
    // Russian picks the noun's form by the number: 1 байт, 3 байта, 256 байт. The last case is
    // 1536 / 1024 = 1.5, written with a decimal comma.
    QCOMPARE(russianSize(1), QStringLiteral("1 байт"));
    QCOMPARE(russianSize(3), QStringLiteral("3 байта"));
    QCOMPARE(russianSize(1536), QStringLiteral("1,5 КБ"));
}

QTEST_MAIN(TestEveryOperator)
#include "tst_every_operator.moc"

// The window as it appears at start: size, pages, the main page's controls and the
// message boxes.
#include "app_fixture.h"

#include "app/guard.h"
#include "app/page_control.h"
#include "app/port_list.h"
#include "app/screenshot.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace programmer;
using namespace programmer::app;

// Tests that only look at the initial window share the one from startedWindow(). Those that show
// it, walk its focus order or check its state at start build a Shell of their own, and the box,
// guard, suffix and port tests need no main window.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsDisconnectedOnTheMainPage();
    void windowIsFixedWithoutMaximise();
    void pagesInOrder();
    void mainPageControls_data();
    void mainPageControls();
    void stateFrameDefaults_data();
    void stateFrameDefaults();
    void tabOrderFollowsTheForm();
    void doneBoxSaysReadyWithOk();
    void errorBoxShowsTheMessageUnderTheProgramName();
    void guardShowsEscapedErrors_data();
    void guardShowsEscapedErrors();
    void defaultSuffix_data();
    void defaultSuffix();
    void portEntries_data();
    void portEntries();
    void screenshotsShowEveryPageAndTab();

private:
    // One window, built on first use, for the rows that only look at the window as it starts.
    Shell& startedWindow() {
        // Built on the first call, when the QApplication that widgets need already exists.
        // Data-driven tests run once for each row, so sharing the window spares a new one for
        // every row.
        if (!m_started)
            m_started = std::make_unique<Shell>();
        // Callers must leave the window as they found it, because the rows and tests that follow
        // see the same object.
        return *m_started;
    }
    // Belongs to the test object, which QTEST_MAIN destroys before the application object, so the
    // widgets go while Qt is still up.
    std::unique_ptr<Shell> m_started;
};

void TestMainWindow::startsDisconnectedOnTheMainPage() {
    Shell shell;
    QCOMPARE(shell.status(), QStringLiteral("Отключено"));
    // Without a link only four are enabled: choosing a port, connecting, and the two file
    // commands. The rest wait for a connection.
    QCOMPARE(shell.enabledCommands(), QStringList({"ComSelect", "Connect", "Save", "Load"}));
    QCOMPARE(shell.window.pageControl()->currentIndex(), 0);
    QCOMPARE(shell.progress(), 0);
    QCOMPARE(shell.find<QProgressBar>("ProgressBar1")->maximum(), 256);
    QVERIFY(!shell.window.serialLink().isOpen());
    QVERIFY(shell.seams.errors.isEmpty());
}

void TestMainWindow::windowIsFixedWithoutMaximise() {
    Shell shell;
    shell.window.show();
    // The position and size are read only after the window system has shown the window, as they
    // may still change until then.
    QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
    QCOMPARE(shell.window.objectName(), QStringLiteral("Form1"));
    QCOMPARE(shell.window.windowTitle(), QStringLiteral("Программатор"));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(shell.window.size(), QSize(530, 654));
    QCOMPARE(shell.window.minimumSize(), QSize(530, 654));
    QCOMPARE(shell.window.maximumSize(), QSize(530, 654));
    QCOMPARE(shell.window.pos(), QPoint(269, 37));
    // The missing maximise button goes with the fixed size; the other title bar buttons have to
    // stay, which is why each flag is checked separately.
    const Qt::WindowFlags flags = shell.window.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(shell.window.font().pixelSize(), 11);
    // The page control fills the client area.
    QCOMPARE(shell.window.pageControl()->geometry(), shell.window.rect());
}

void TestMainWindow::pagesInOrder() {
    Shell& shell = startedWindow();
    const PageControl* pages = shell.window.pageControl();
    // The names jump from TabSheet9 to TabSheet11, so a page's number cannot be worked out from
    // its name; index 9 is TabSheet11.
    const QStringList names{"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5",
                            "TabSheet6", "TabSheet7", "TabSheet8", "TabSheet9", "TabSheet11"};
    const QStringList captions{
        "Основные параметры", "Вход 1",      "Вход 2",      "Вход 3",      "Вход 4",
        "Будильник 1",        "Будильник 2", "Будильник 3", "Будильник 4", "Будильник 5"};
    // Checked before the loop, which runs to the window's own count and would read past the ten
    // names if there were more pages.
    QCOMPARE(pages->count(), 10);
    for (int i = 0; i < pages->count(); ++i) {
        QCOMPARE(pages->page(i)->objectName(), names[i]);
        QCOMPARE(pages->tabText(i), captions[i]);
    }
}

void TestMainWindow::mainPageControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry"); // an empty size: only the position is given
    QTest::addColumn<bool>("enabled");
    // The widget name also serves as the row name, so a failure points to the widget. Captions
    // hold Cyrillic text and go through fromUtf8; the names are plain ASCII.
    const auto row = [](const char* name, const char* caption, QRect geometry, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << geometry
                            << enabled;
    };
    row("Label1", "Порт :", QRect(16, 20, 0, 0), true);
    row("ComSelect", "", QRect(56, 16, 97, 21), true);
    row("Connect", "Подключить", QRect(16, 48, 75, 25), true);
    // Disconnect, the two clock buttons, Write and Read are expected to be disabled, in agreement
    // with the list of enabled commands at start.
    row("Disconnect", "Отключить", QRect(16, 80, 75, 25), false);
    row("Label3", "Состояние :", QRect(16, 112, 0, 0), true);
    row("LabelStat", "Отключено", QRect(80, 112, 0, 0), true);
    row("TimeSync", "Синхронизировать время", QRect(164, 16, 141, 25), false);
    row("Button1", "Проверить время", QRect(164, 44, 141, 25), false);
    row("ProgressBar1", "", QRect(164, 72, 141, 16), true);
    row("Save", "Сохранить в файл", QRect(332, 16, 137, 25), true);
    row("Load", "Загрузить из файла", QRect(332, 44, 137, 25), true);
    row("Write", "Прошивка параметров", QRect(332, 72, 137, 25), false);
    row("Read", "Чтение параметров", QRect(332, 100, 137, 25), false);
    row("Bevel1", "", QRect(8, 8, 313, 129), true);
    row("Bevel3", "", QRect(324, 8, 153, 129), true);
    row("Bevel4", "", QRect(8, 140, 469, 137), true);
    row("Bevel6", "", QRect(8, 280, 469, 121), true);
    row("Bevel5", "", QRect(8, 404, 469, 137), true);
    row("Port1_stop_st", "", QRect(65, 161, 0, 0), true);
    row("Port4_stop_st", "", QRect(65, 233, 0, 0), true);
    row("Port1_tr_st", "", QRect(65, 301, 0, 0), true);
    row("Port4_wr_st", "", QRect(65, 497, 0, 0), true);
    // For an edit box the caption column holds its initial text, here the default of 60.
    row("Tr_len", "60", QRect(368, 352, 49, 21), true);
    // Only x = 136 and width = 145 are compared; the zeros leave the y position and the height
    // open.
    row("S_1ns", "Не сканировать вход 1", QRect(136, 0, 145, 0), true);
    row("R_4ns", "Не сканировать вход 4", QRect(136, 0, 145, 0), true);
    row("Stop_sleep", "Перейти в Sleep", QRect(12, 256, 0, 0), true);
    row("Tx_sleep", "Перейти в Sleep", QRect(368, 376, 0, 0), true);
    row("Rec_sleep", "Перейти в Sleep", QRect(12, 520, 0, 0), true);
}

// Positions are pixels within the main page; a zero in the expected rectangle is left to the
// widget (its text decides it) and not compared.
void TestMainWindow::mainPageControls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(bool, enabled);
    Shell& shell = startedWindow();
    QWidget* page = shell.window.pageControl()->page(0);
    // The search starts at the main page, so a widget of the same name on another page would not
    // be found.
    auto* widget = page->findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // The widget has to be a direct child of the page: geometry() is relative to the parent, and
    // the expected positions are relative to the page.
    QCOMPARE(widget->parentWidget(), page);
    const QRect actual = widget->geometry();
    if (geometry.x())
        QCOMPARE(actual.x(), geometry.x());
    if (geometry.y())
        QCOMPARE(actual.y(), geometry.y());
    if (geometry.width())
        QCOMPARE(actual.width(), geometry.width());
    if (geometry.height())
        QCOMPARE(actual.height(), geometry.height());
    QCOMPARE(widget->isEnabled(), enabled);
    // Stays empty for combo boxes, frames and the progress bar, which matches the empty caption in
    // their rows.
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        text = edit->text();
    QCOMPARE(text, caption);
}

void TestMainWindow::stateFrameDefaults_data() {
    // The state is the middle part of the combo box names: with "tr" and output 2 the name is
    // Port2_tr_st.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("heading");
    QTest::newRow("stop") << "stop"
                          << "Состояние \"стоп\" : ";
    QTest::newRow("transmit") << "tr"
                              << "Состояние \"передача\" : ";
    QTest::newRow("record") << "wr"
                            << "Состояние \"запись\" : ";
}

void TestMainWindow::stateFrameDefaults() {
    QFETCH(QString, state);
    QFETCH(QString, heading);
    Shell& shell = startedWindow();
    QWidget* page = shell.window.pageControl()->page(0);
    QStringList labels;
    // Labels are looked up by their text, so neither their names nor their order matter here.
    for (const QLabel* label : page->findChildren<QLabel*>())
        labels << label->text();
    QVERIFY(labels.contains(heading));
    // Each of the three state frames has its own label for output 1, so the count is 3 in every
    // row, whichever state the row is about.
    QCOMPARE(labels.count(QStringLiteral("Выход 1 :")), 3);
    for (int n = 1; n <= 4; ++n) {
        auto* level = shell.find<QComboBox>(QStringLiteral("Port%1_%2_st").arg(n).arg(state));
        QVERIFY(level);
        QVERIFY(!level->isEditable());
        QCOMPARE(level->count(), 3);
        QCOMPARE(level->itemText(0), QStringLiteral("0"));
        QCOMPARE(level->itemText(1), QStringLiteral("1"));
        // Z is the last of the three entries, so the initial index is 2. The third item's text is
        // checked only through this selection.
        QCOMPARE(level->currentText(), QStringLiteral("Z"));
    }
}

// Reading order: the connection frame (the port and its buttons, then the clock buttons
// beside them), the file and device frame, then the state frames row by row.
void TestMainWindow::tabOrderFollowsTheForm() {
    Shell shell;
    const QStringList expected{
        "ComSelect",     "Connect",       "Disconnect", "TimeSync",      "Button1",
        "Save",          "Load",          "Write",      "Read",          "Port1_stop_st",
        "S_1ns",         "Port2_stop_st", "S_2ns",      "Port3_stop_st", "S_3ns",
        "Port4_stop_st", "S_4ns",         "Stop_sleep", "Port1_tr_st",   "Port2_tr_st",
        "Port3_tr_st",   "Port4_tr_st",   "Tr_len",     "Tx_sleep",      "Port1_wr_st",
        "R_1ns",         "Port2_wr_st",   "R_2ns",      "Port3_wr_st",   "R_3ns",
        "Port4_wr_st",   "R_4ns",         "Rec_sleep"};
    // The walk starts at the first expected widget and not at the window, so whatever comes before
    // it in the focus chain plays no part.
    QWidget* widget = shell.find(expected.first());
    for (int i = 1; i < expected.size(); ++i) {
        widget = widget->nextInFocusChain();
        // The chain also holds widgets that cannot take the focus, such as labels, and unnamed
        // ones; both are skipped. Disabled widgets are not, so Disconnect and Write are expected
        // although they are disabled at start.
        while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty())
            widget = widget->nextInFocusChain();
        // Stops at the first widget out of place, so the failure shows where the order breaks.
        QCOMPARE(widget->objectName(), expected[i]);
    }
}

void TestMainWindow::doneBoxSaysReadyWithOk() {
    QWidget parent;
    // The box is only built and looked at, not run, so no modal loop holds up the test.
    const auto box = app::makeDoneBox(&parent);
    QCOMPARE(box->text(), QStringLiteral("Готово"));
    QCOMPARE(box->windowTitle(), QStringLiteral("OK"));
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    QCOMPARE(box->parentWidget(), &parent);
}

void TestMainWindow::errorBoxShowsTheMessageUnderTheProgramName() {
    QWidget parent;
    // The message is the text of the box and the program's name is its title. The done box is the
    // other way about in weight: no icon, and "OK" as its title.
    const auto box = app::makeErrorBox(&parent, QStringLiteral("Порт занят"));
    QCOMPARE(box->text(), QStringLiteral("Порт занят"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Программатор"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
}

void TestMainWindow::guardShowsEscapedErrors_data() {
    // The number selects what the guarded function throws in the test below: 0 to 3 are four sorts
    // of exception, and 4 throws nothing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("port failure") << 0 << "Устройство отключено";
    QTest::newRow("transfer") << 1 << "Нет эха байта 7";
    QTest::newRow("std::exception") << 2 << "Файл не записан";
    // A thrown value that is not a std::exception carries no message, so an empty one is expected,
    // but still as one reported error.
    QTest::newRow("anything else") << 3 << "";
    QTest::newRow("no error") << 4 << "";
}

void TestMainWindow::guardShowsEscapedErrors() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    RecordingSeams seams;
    bool finished = false;
    // The function returns true if the action ran to its end. An exception must not leave
    // guarded(), or it would end this test instead of being shown.
    const bool completed = app::guarded(seams, nullptr, [&] {
        switch (kind) {
        case 0:
            throw link::LinkError(link::LinkError::Kind::Port, message.toStdString());
        case 1:
            throw link::TransferError(message.toStdString());
        case 2:
            throw std::runtime_error(message.toStdString());
        case 3:
            // An int has no what() and is not caught as a std::exception, so this needs the
            // catch-all.
            throw 42;
        }
        // Reached only with kind 4, as the other cases leave the function by throwing.
        finished = true;
    });
    QCOMPARE(completed, kind == 4);
    QCOMPARE(finished, kind == 4);
    // Exactly one error is expected for each throw. Kind 3 gives a list with one empty string,
    // which differs from the empty list of kind 4.
    QCOMPARE(seams.errors, kind == 4 ? QStringList() : QStringList{message});
}

void TestMainWindow::defaultSuffix_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no suffix") << "/tmp/a/config"
                               << "/tmp/a/config.cff";
    QTest::newRow("cff") << "/tmp/a/config.cff"
                         << "/tmp/a/config.cff";
    // The suffix is added only where there is none; a different one chosen by the user is not
    // replaced.
    QTest::newRow("other suffix kept") << "/tmp/a/config.bin"
                                       << "/tmp/a/config.bin";
    // A dot in a folder name is not a suffix: the test has to look at "config" alone, not at the
    // whole path.
    QTest::newRow("dot in folder only") << "/tmp/a.b/config"
                                        << "/tmp/a.b/config.cff";
    // An empty name means that the dialog was cancelled. It has to stay empty, since ".cff" would
    // look like a chosen file.
    QTest::newRow("cancelled") << ""
                               << "";
}

void TestMainWindow::defaultSuffix() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QCOMPARE(app::withConfigSuffix(chosen), saved);
}

void TestMainWindow::portEntries_data() {
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");
    // The entries come out sorted whatever order the system gives, and COM1 is selected ahead of
    // the USB adapter that is also present.
    QTest::newRow("COM1 first") << QStringList{"ttyUSB0", "COM1", "ttyS0"} << QStringList()
                                << QStringList{"COM1", "ttyS0", "ttyUSB0"} << "COM1";
    // The preference affects the selection, not the order: ttyUSB0 stays third in the list and is
    // selected there.
    QTest::newRow("USB adapter before built-in ports")
        << QStringList{"ttyS0", "ttyS1", "ttyUSB0"} << QStringList()
        << QStringList{"ttyS0", "ttyS1", "ttyUSB0"} << "ttyUSB0";
    QTest::newRow("ACM adapter") << QStringList{"ttyS0", "ttyACM0"} << QStringList()
                                 << QStringList{"ttyACM0", "ttyS0"} << "ttyACM0";
    QTest::newRow("first port") << QStringList{"ttyS1", "ttyS0"} << QStringList()
                                << QStringList{"ttyS0", "ttyS1"} << "ttyS0";
    QTest::newRow("no ports") << QStringList() << QStringList() << QStringList() << "";
    // "Last" refers to the order in which the ports were given: /dev/pts/3 was given second,
    // although sorting puts it first in the list.
    QTest::newRow("given ports added, the last selected")
        << QStringList{"ttyS0", "ttyUSB0"} << QStringList{"/dev/pts/7", "/dev/pts/3"}
        << QStringList{"/dev/pts/3", "/dev/pts/7", "ttyS0", "ttyUSB0"} << "/dev/pts/3";
    // The port is not listed twice, and being given outweighs COM1, which would otherwise be
    // selected.
    QTest::newRow("given port already listed")
        << QStringList{"COM1", "ttyS0"} << QStringList{"ttyS0"} << QStringList{"COM1", "ttyS0"}
        << "ttyS0";
}

void TestMainWindow::portEntries() {
    QFETCH(QStringList, system);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected);
    QCOMPARE(app::portEntries(system, extra), entries);
    // The selection is worked out from the expected entries, not from the list just computed, so
    // the row alone decides the input of each function.
    const int index = app::initialPortEntry(entries, extra);
    // A negative index means that nothing can be selected; it is turned into an empty string
    // before at() could be called with it.
    QCOMPARE(index < 0 ? QString() : entries.at(index), selected);
}

void TestMainWindow::screenshotsShowEveryPageAndTab() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Shell shell;
    shell.window.show();
    QCOMPARE(app::writeScreenshots(shell.window, dir.path()), QString());

    const PageControl* pages = shell.window.pageControl();
    QStringList expected;
    for (int i = 0; i < pages->count(); ++i) {
        // Page numbers start at 1 and are padded to two digits, so that names sort in page order:
        // the first is 01-TabSheet1 and the tenth 10-TabSheet11.
        const QString page = QStringLiteral("%1-%2")
                                 .arg(i + 1, 2, 10, QLatin1Char('0'))
                                 .arg(pages->page(i)->objectName());
        expected << page + QStringLiteral(".png");
        // A page with tab widgets gives one more picture for each tab, numbered from 01, in
        // addition to the picture of the page itself.
        for (const QTabWidget* tabs : pages->page(i)->findChildren<QTabWidget*>())
            for (int t = 1; t <= tabs->count(); ++t)
                expected << QStringLiteral("%1-%2-%3.png")
                                .arg(page, tabs->objectName())
                                .arg(t, 2, 10, QLatin1Char('0'));
    }
    // The names were collected page first, but "-" sorts before ".", so 02-TabSheet2-…-01.png
    // comes ahead of 02-TabSheet2.png. Sorting brings the list into the order of the folder
    // listing.
    expected.sort();
    // The whole listing is compared, so a surplus file fails the test just as a missing one does.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
    QImage first(dir.filePath(expected.first()));
    // The picture covers the whole client area at the fixed window size. A file that could not be
    // read as an image would have an empty size.
    QCOMPARE(first.size(), QSize(530, 654));
    // Taking the pictures goes through all the pages, and afterwards the window has to be on the
    // first one again.
    QCOMPARE(pages->currentIndex(), 0);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

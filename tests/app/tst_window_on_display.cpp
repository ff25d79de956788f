// The window on a real display (the xcb platform under Xvfb): the titles an X window manager
// reads, and where the keyboard focus goes when a command disables the button that held it.
// Runs only on xcb; CTest starts it under xvfb-run where that exists.
#include "app_fixture.h"

#include "support/emulator_process.h"

#include "app/application.h"
#include "file/config_file.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

constexpr int kWaitMs = 10000;

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(kWaitMs);
    return QString::fromUtf8(process.readAll());
}

// The titles of the program's top-level X windows that are on screen now, as a window
// manager reads them (_NET_WM_NAME, UTF-8). The program's windows are those of its class.
QStringList shownWindowTitles() {
    static const QRegularExpression programWindow(
        QStringLiteral("^\\s+(0x[0-9a-f]+) .*\\(\"programmer\" \"programmer\"\\)"));
    static const QRegularExpression name(
        QStringLiteral("_NET_WM_NAME\\(UTF8_STRING\\) = \"(.*)\""));
    const QString tree =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    QStringList titles;
    for (const QString& line : tree.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch window = programWindow.match(line);
        if (!window.hasMatch())
            continue;
        const QString id = window.captured(1);
        if (!run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
                 .contains(QLatin1String("IsViewable")))
            continue;
        const QRegularExpressionMatch named = name.match(run(
            QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")}));
        if (named.hasMatch())
            titles << named.captured(1);
    }
    return titles;
}

// Waits until the windows of the display include every title of `expected`.
bool waitForTitles(const QStringList& expected, QStringList* seen) {
    const QDeadlineTimer deadline(kWaitMs);
    do {
        *seen = shownWindowTitles();
        QStringList missing = expected;
        for (const QString& title : *seen)
            missing.removeOne(title);
        if (missing.isEmpty())
            return true;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return false;
}

QPushButton* button(const Shell& shell, const char* name) {
    return shell.find<QPushButton>(QLatin1String(name));
}

} // namespace

class TestWindowOnDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void titlesAsTheWindowManagerReadsThem_data();
    void titlesAsTheWindowManagerReadsThem();
    void focusStaysOnThePageWhenItsButtonIsDisabled();
};

void TestWindowOnDisplay::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (xvfb-run is missing)");
    app::setUpApplication(*qApp, false);
}

void TestWindowOnDisplay::titlesAsTheWindowManagerReadsThem_data() {
    QTest::addColumn<bool>("loadable");
    QTest::addColumn<QStringList>("titles");
    // The window's title names the file it loaded.
    QTest::newRow("completion box") << true << QStringList{"start.cff — Программатор", "OK"};
    QTest::newRow("error box") << false << QStringList{"Программатор", "Программатор"};
}

// The program itself, with a file argument: the window, and over it the completion box or
// the error box the load ends with.
void TestWindowOnDisplay::titlesAsTheWindowManagerReadsThem() {
    QFETCH(bool, loadable);
    QFETCH(QStringList, titles);
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        QSKIP("needs xprop and xwininfo (x11-utils)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("start.cff"));
    if (loadable)
        QVERIFY(file::saveConfigFile(path, initialFormImage()).ok());

    QProcess program;
    program.start(QStringLiteral(PROGRAMMER_PATH), {path});
    QVERIFY(program.waitForStarted());
    QStringList seen;
    const bool shown = waitForTitles(titles, &seen);
    program.kill();
    program.waitForFinished();
    QVERIFY2(shown, qPrintable(seen.join(QStringLiteral(" | "))));
    titles.sort();
    seen.sort();
    QCOMPARE(seen, titles);
}

void TestWindowOnDisplay::focusStaysOnThePageWhenItsButtonIsDisabled() {
    EmulatorProcess device;
    VERIFY_STARTED(device);
    Shell shell({device.portName()}, [] { return QList<link::PortInfo>(); });
    shell.window.show();
    shell.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    QWidget* page = shell.find(QStringLiteral("TabSheet1"));

    button(shell, "Connect")->setFocus();
    QTest::keyClick(button(shell, "Connect"), Qt::Key_Space);
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));
    QCOMPARE(QApplication::focusWidget(), page);
    // A stray Space presses nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(shell.seams.saveDialogs, 0);
    QCOMPARE(shell.status(), QStringLiteral("Подключено"));

    button(shell, "Disconnect")->setFocus();
    QTest::keyClick(button(shell, "Disconnect"), Qt::Key_Space);
    QCOMPARE(shell.status(), QStringLiteral("Отключено"));
    QCOMPARE(QApplication::focusWidget(), page);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(shell.seams.saveDialogs, 0);
    QCOMPARE(shell.seams.openDialogs, 0);
    QVERIFY(shell.seams.errors.isEmpty());
}

QTEST_MAIN(TestWindowOnDisplay)
#include "tst_window_on_display.moc"

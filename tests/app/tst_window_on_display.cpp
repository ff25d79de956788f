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

// The names of the top-level X windows that are mapped now, as a window manager reads them
// (_NET_WM_NAME, UTF-8).
QStringList mappedWindowTitles() {
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    if (!tree.waitForFinished(kWaitMs))
        return {};
    QStringList titles;
    static const QRegularExpression windowId(QStringLiteral("^\\s+(0x[0-9a-f]+)"));
    for (const QString& line : QString::fromLocal8Bit(tree.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = windowId.match(line);
        if (!match.hasMatch())
            continue;
        QProcess props;
        props.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), match.captured(1), QStringLiteral("_NET_WM_NAME"),
                     QStringLiteral("WM_STATE"), QStringLiteral("_NET_WM_STATE")});
        props.waitForFinished(kWaitMs);
        const QString text = QString::fromUtf8(props.readAll());
        static const QRegularExpression name(
            QStringLiteral("_NET_WM_NAME\\(UTF8_STRING\\) = \"(.*)\""));
        const QRegularExpressionMatch named = name.match(text);
        if (named.hasMatch() && text.contains(QLatin1String("WM_STATE(WM_STATE)")))
            titles << named.captured(1);
    }
    return titles;
}

// Waits until the windows of the display include every title of `expected`.
bool waitForTitles(const QStringList& expected, QStringList* seen) {
    const QDeadlineTimer deadline(kWaitMs);
    do {
        *seen = mappedWindowTitles();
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
    QTest::newRow("completion box") << true << QStringList{"Программатор", "OK"};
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
        QCOMPARE(file::saveConfigFile(path, initialFormImage()), QString());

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
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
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

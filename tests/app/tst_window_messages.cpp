// What the window says in words: without a display, its --help under any locale, and the
// tooltip of an impossible device clock.
#include "app_fixture.h"

#include "support/emulator_process.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

struct Run {
    // Stays -1 when the program did not start or finish in time; a crash gives -2. Neither can
    // match the 0 or 1 the tests expect.
    int code = -1;
    QString out, err;
};

// The window as a process with `changes` to its environment (an empty value removes it).
Run runWindow(const QStringList& args, const QList<QPair<QString, QString>>& changes) {
    // Starts from the test's own environment, so the child differs from it just in the variables
    // passed in `changes`.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : changes)
        value.isEmpty() ? env.remove(name) : env.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PROGRAMMER_PATH), args);
    // Also false when the program could not be started, so that case ends in the default Run too.
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Waits for the killed process to end, so that QProcess is not destroyed while its child
        // still runs.
        process.waitForFinished();
        return {};
    }
    // The exit code has a meaning only after a normal exit, hence the separate value for a crash.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestWindowMessages : public QObject {
    Q_OBJECT
private slots:
    void noDisplaySaysSoInOneLine();
    void helpInRussian_data();
    void helpInRussian();
    void impossibleClockSaysWhyInTheTooltip();
};

void TestWindowMessages::noDisplaySaysSoInOneLine() {
    // QT_QPA_PLATFORM goes too: if the test run itself uses a platform such as offscreen, the
    // child would inherit it and start without a display.
    const Run run = runWindow(
        {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}, {"LANG", "C"}});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QString());
    // One newline means one finished line, with no further messages from the toolkit around it.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(run.err.contains(QStringLiteral("нет дисплея")), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("--screenshot")));
}

void TestWindowMessages::helpInRussian_data() {
    QTest::addColumn<QString>("lang");
    QTest::newRow("C") << "C";
    QTest::newRow("ru_RU.UTF-8") << "ru_RU.UTF-8";
}

void TestWindowMessages::helpInRussian() {
    QFETCH(QString, lang);
    // LC_ALL overrides LANG, so one inherited from the test run would make both rows test the same
    // locale.
    const Run run = runWindow({QStringLiteral("--help")}, {{"LANG", lang}, {"LC_ALL", ""}});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.startsWith(QStringLiteral("Использование:")), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("Параметры:")));
    QVERIFY(run.out.contains(QStringLiteral("Сохраняет снимок каждой страницы")));
    // These are English words from the help of Qt's own command-line parser; finding one would
    // mean that part of the text stayed untranslated.
    QVERIFY(!run.out.contains(QStringLiteral("Usage:")));
    QVERIFY(!run.out.contains(QStringLiteral("Displays")));
}

void TestWindowMessages::impossibleClockSaysWhyInTheTooltip() {
    // The option takes weekday, hour, minute and second, so here the weekday is 9 and the time
    // 25:61:99, with each number out of range.
    EmulatorProcess device({QStringLiteral("--clock"), QStringLiteral("9,25,61,99")});
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    Shell shell({device.portName()});
    shell.find<QPushButton>(QStringLiteral("Connect"))->click();
    shell.find<QPushButton>(QStringLiteral("Button1"))->click();
    const auto* status = shell.find<QLabel>(QStringLiteral("LabelStat"));
    // The label shows the time as the device gave it, neither corrected nor hidden; the weekday 9
    // turns up in the tooltip instead.
    QCOMPARE(status->text(), QStringLiteral("25:61:99"));
    QVERIFY2(status->toolTip().startsWith(QStringLiteral("часы устройства неверны: день недели "
                                                         "9 (не больше 6), час 25")),
             qPrintable(status->toolTip()));
    QVERIFY(status->toolTip().contains(QStringLiteral("Синхронизировать время")));
}

QTEST_MAIN(TestWindowMessages)
#include "tst_window_messages.moc"

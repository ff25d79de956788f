// SIGINT and SIGTERM in the middle of a read and of a write, sent to programmer-cli running
// as a process against the device emulator: the tool stops the exchange, says so, closes
// its trace, leaves an existing output file as it was and exits with 128 + the signal.

#include "support/emulator_process.h"
#include "support/test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QByteArray image(int factor, int offset) {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * factor + offset) & 0xFF);
    return bytes;
}

} // namespace

class TestCliInterrupt : public QObject {
    Q_OBJECT

private slots:
    void signalStopsTheCommand_data();
    void signalStopsTheCommand();
};

void TestCliInterrupt::signalStopsTheCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("receivedFirst"); // bytes the device has taken when the signal comes
    for (const int signal : {SIGINT, SIGTERM}) {
        const char* name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        QTest::addRow("%s during a read", name) << QStringLiteral("read") << signal << 1;
        QTest::addRow("%s during a write", name) << QStringLiteral("write") << signal << 60;
    }
}

void TestCliInterrupt::signalStopsTheCommand() {
    QFETCH(QString, command);
    QFETCH(int, signal);
    QFETCH(int, receivedFirst);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Paced at the line rate, a read takes 0.27 s and a write 0.8 s: time for the signal.
    EmulatorProcess emulator({QStringLiteral("--pace")}, image(7, 3));
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));
    const QString output = dir.filePath(QStringLiteral("kept.cff"));
    const QByteArray old = image(5, 1);
    QVERIFY(writeFile(output, old));
    const QString source = dir.filePath(QStringLiteral("source.cff"));
    QVERIFY(writeFile(source, image(37, 11)));
    const QString trace = dir.filePath(QStringLiteral("trace.log"));

    QStringList args{
        command, QStringLiteral("--port"), emulator.portName(), QStringLiteral("--trace"),
        trace,   QStringLiteral("--quiet")};
    args += command == QLatin1String("read") ? QStringList{QStringLiteral("-o"), output}
                                             : QStringList{source};
    QProcess tool;
    tool.start(QStringLiteral(PROGRAMMER_CLI_PATH), args);
    QVERIFY(tool.waitForStarted());
    QVERIFY(emulator.waitForReceived(receivedFirst, 5000));
    QCOMPARE(::kill(pid_t(tool.processId()), signal), 0);
    QVERIFY(tool.waitForFinished(5000));

    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 128 + signal);
    QVERIFY2(err.contains(QStringLiteral("обмен прерван")), qPrintable(err));
    QVERIFY2(err.contains(emulator.portName()), qPrintable(err));
    if (command == QLatin1String("write"))
        QVERIFY2(err.contains(QStringLiteral("перезапустите")), qPrintable(err));
    QVERIFY(tool.readAllStandardOutput().isEmpty());
    const QList<QByteArray> lines = readFile(trace).trimmed().split('\n');
    QVERIFY2(lines.last().contains("закрыт"), lines.last().constData());
    QCOMPARE(readFile(output), old);
}

QTEST_GUILESS_MAIN(TestCliInterrupt)
#include "tst_cli_interrupt.moc"

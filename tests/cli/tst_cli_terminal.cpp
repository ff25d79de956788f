// The tool on a terminal: progress bars that fit its width whatever the port's name, outcome
// lines in colour only where colour is wanted.

#include "cli_runner.h"

#include "support/emulator_process.h"
#include "support/scratch_folder.h"
#include "support/test_files.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>


using namespace programmer;
using namespace programmer::cli;

namespace {

// The tool in-process with stderr a terminal `columns` wide and stdout coloured or not.
CliRun runOnTerminal(const QStringList& args, int columns, bool colours) {
    return runToolIn(args, [&](Environment& env) {
        env.errIsTerminal = true;
        env.errColumns = columns;
        env.outColours = colours;
    });
}

// The lines a terminal shows of what was written: escape codes gone, each redraw (after a
// carriage return) a line of its own.
QStringList shownLines(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    text.remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*[A-Za-z]")));
    return text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
}

} // namespace

class TestCliTerminal : public QObject {
    Q_OBJECT

private slots:
    void progressFitsTheTerminal_data();
    void progressFitsTheTerminal();
    void coloursOnlyWhereWanted_data();
    void coloursOnlyWhereWanted();
    void outcomeInColour();
};

void TestCliTerminal::progressFitsTheTerminal_data() {
    QTest::addColumn<int>("columns");
    for (const int columns : {80, 60, 40, 24})
        QTest::addRow("%d columns", columns) << columns;
}

// A port named as the README recommends (/dev/serial/by-id/usb-…-if00-port0): each redraw
// stays on its line, the end of the name that tells adapters apart kept.
void TestCliTerminal::progressFitsTheTerminal() {
    QFETCH(int, columns);
    ScratchFolder dir;
    QVERIFY(dir.renew());
    EmulatorProcess device;
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    const QString link =
        dir.path(QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    QVERIFY(QFile::link(device.portName(), link));
    const CliRun run = runOnTerminal({"read", "--port", link, "--json"}, columns, false);
    QCOMPARE(run.code, 0);
    const QStringList lines = shownLines(run.err);
    QVERIFY(!lines.isEmpty());
    for (const QString& line : lines) {
        QVERIFY2(line.size() < columns, qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("port0 чтение")) || columns < 40,
                 qPrintable(line));
    }
    // Down to 40 columns the count is whole; narrower, the line is cut at the edge.
    if (columns >= 40)
        QVERIFY2(lines.last().endsWith(QStringLiteral("256/256")), qPrintable(lines.last()));
}

void TestCliTerminal::coloursOnlyWhereWanted_data() {
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QByteArray>("noColor"); // "-": not set
    QTest::addColumn<QByteArray>("term");    // "-": not set
    QTest::addColumn<bool>("wanted");
    QTest::newRow("a terminal") << true << QByteArray("-") << QByteArray("xterm") << true;
    QTest::newRow("a pipe") << false << QByteArray("-") << QByteArray("xterm") << false;
    QTest::newRow("NO_COLOR") << true << QByteArray("1") << QByteArray("xterm") << false;
    QTest::newRow("NO_COLOR empty") << true << QByteArray("") << QByteArray("xterm") << true;
    QTest::newRow("TERM=dumb") << true << QByteArray("-") << QByteArray("dumb") << false;
    QTest::newRow("no TERM") << true << QByteArray("-") << QByteArray("-") << true;
}

void TestCliTerminal::coloursOnlyWhereWanted() {
    QFETCH(bool, terminal);
    QFETCH(QByteArray, noColor);
    QFETCH(QByteArray, term);
    QFETCH(bool, wanted);
    const auto given = [](const QByteArray& value) {
        return value == "-" ? nullptr : value.constData();
    };
    QCOMPARE(coloursWanted(terminal, given(noColor), given(term)), wanted);
}

// Done green, a difference yellow, a failure red; plain where colour is not wanted.
void TestCliTerminal::outcomeInColour() {
    ScratchFolder dir;
    QVERIFY(dir.renew());
    EmulatorProcess device({}, QByteArray(256, '\0')), silent({"--silent"});
    QVERIFY(device.isReady() && silent.isReady());
    QVERIFY(writeFile(dir.path("zeros.cff"), QByteArray(256, '\0')));
    const QStringList write{"write", dir.path("zeros.cff"), "--port", device.portName(),
                            "--port", silent.portName()};
    const CliRun coloured = runOnTerminal(write, 80, true);
    QCOMPARE(coloured.code, 3);
    QVERIFY2(coloured.out.contains("\x1b[32m" + device.portName().toUtf8() + ": записано\x1b[0m"),
             coloured.out.constData());
    QVERIFY2(coloured.out.contains("\x1b[31m" + silent.portName().toUtf8()),
             coloured.out.constData());
    const CliRun plain = runOnTerminal(write, 80, false);
    QVERIFY2(!plain.out.contains('\x1b'), plain.out.constData());
}

QTEST_GUILESS_MAIN(TestCliTerminal)
#include "tst_cli_terminal.moc"

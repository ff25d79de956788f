// The station's live lines as a terminal shows them: one line per adapter under the running
// counts, redrawn in place, never wider than the terminal, the states in one column, the
// outcome lines scrolling above them, and nothing drawn off a terminal.

#include "station_board.h"

#include "support/terminal_screen.h"

#include <QTest>

using namespace programmer::cli;

namespace {

const QString kLong = QStringLiteral("usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0");
const QString kShort = QStringLiteral("usb-1a86_CH340_5A7B-if00-port0");

// stdout and stderr of a terminal `columns` wide (0: not a terminal), as one screen shows
// them, and stdout alone.
struct Terminal {
    explicit Terminal(int columns) {
        env.writeOut = [this](const QByteArray& bytes) {
            shown += bytes;
            out += bytes;
            return true;
        };
        env.writeErr = [this](const QByteArray& bytes) {
            shown += bytes;
            return true;
        };
        env.errIsTerminal = columns > 0;
        env.errColumns = columns;
    }
    Environment env;
    QByteArray shown;
    QByteArray out;
};

// Where a row's state begins: after the name, its colon and the spaces that pad it.
qsizetype stateColumn(const QString& row) {
    const qsizetype colon = row.indexOf(QLatin1Char(':'));
    qsizetype k = colon + 1;
    while (k < row.size() && row[k] == QLatin1Char(' '))
        ++k;
    return k;
}

} // namespace

class TestStationBoard : public QObject {
    Q_OBJECT

private slots:
    void rowsFitAndLineUp_data() {
        QTest::addColumn<int>("columns");
        for (const int columns : {100, 60, 40})
            QTest::addRow("%d columns", columns) << columns;
    }

    void rowsFitAndLineUp() {
        QFETCH(int, columns);
        Terminal terminal(columns);
        Console console(terminal.env);
        StationBoard board(console, true);
        board.setHeading(QStringLiteral("Станция: записано 0, сбоев 0, в работе 2"));
        board.show(kLong, QStringLiteral("проверка связи"));
        board.show(kShort, QStringLiteral("подключение"));
        board.progress(kShort, QStringLiteral("запись"), 256, 256);
        const Screen screen = screenAfter(terminal.shown);
        QVERIFY2(screen.widest < columns, qPrintable(screen.rows.join('\n')));
        QCOMPARE(screen.rows.size(), 3);
        QVERIFY(screen.rows[0].startsWith(QStringLiteral("Станция: записано 0")));
        // The end of each name is kept (with room, the part that tells adapters apart), the
        // same on a transfer's line as on a state's; the states line up.
        const bool roomy = columns >= 60;
        QVERIFY2(screen.rows[1].contains(roomy ? "5A7B-if00-port0:" : "…-if00-port0:") &&
                     screen.rows[2].contains(roomy ? "XYZ-if00-port0:" : "…-if00-port0:"),
                 qPrintable(screen.rows.join('\n')));
        QCOMPARE(stateColumn(screen.rows[1]), stateColumn(screen.rows[2]));
        QVERIFY(screen.rows[1].mid(stateColumn(screen.rows[1])).startsWith("запись ["));
        QVERIFY(screen.rows[1].endsWith(QStringLiteral("256/256")));
    }

    // An outcome goes to stdout above the live lines, which are drawn again once below it;
    // what someone else wrote meanwhile stays on the screen.
    void outcomesScrollAboveAndOthersStay() {
        Terminal terminal(80);
        Console console(terminal.env);
        StationBoard board(console, true);
        board.show(kShort, QStringLiteral("подключение"));
        board.show(kLong, QStringLiteral("подключение"));
        board.show(kShort, QStringLiteral("записано и проверено"), Tone::Done);
        board.print(kShort + QStringLiteral(": записано и проверено [записано: 1, сбоев: 0]"),
                    Tone::Done);
        console.error(QStringLiteral("запись о порте не сохранена"));
        board.show(kLong, QStringLiteral("сбой: устройство не ответило"), Tone::Failed);
        const Screen screen = screenAfter(terminal.shown);
        QCOMPARE(terminal.out,
                 (kShort + ": записано и проверено [записано: 1, сбоев: 0]\n").toUtf8());
        QCOMPARE(screen.rows.first(), kShort + ": записано и проверено [записано: 1, сбоев: 0]");
        QVERIFY2(
            screen.rows.contains(QStringLiteral("programmer-cli: запись о порте не сохранена")),
            qPrintable(screen.rows.join('\n')));
        // The lines as they stand now, at the bottom, once.
        QCOMPARE(screen.rows.mid(screen.rows.size() - 2).join('\n').count("сбой: устройство"), 1);
        QCOMPARE(screen.rows.filter(QStringLiteral("сбой: устройство")).size(), 1);
    }

    // A name from the watched folder never drives the terminal.
    void controlCharactersShownEscaped() {
        Terminal terminal(80);
        Console console(terminal.env);
        StationBoard board(console, true);
        board.show(QStringLiteral("adapter-\x1b]0;title\x07"), QStringLiteral("подключение"));
        QVERIFY2(!terminal.shown.contains("\x1b]") && !terminal.shown.contains('\x07'),
                 terminal.shown.constData());
        QVERIFY(terminal.shown.contains("adapter-\\u001b]0;title\\u0007"));
    }

    // Off a terminal the live lines draw nothing and an outcome is a plain line.
    void offATerminalOnlyTheOutcomes() {
        Terminal terminal(0);
        Console console(terminal.env);
        StationBoard board(console, true);
        board.setHeading(QStringLiteral("Станция"));
        board.show(kShort, QStringLiteral("подключение"));
        board.progress(kShort, QStringLiteral("запись"), 256, 256);
        board.print(kShort + QStringLiteral(": записано"), Tone::Done);
        QCOMPARE(terminal.shown, (kShort + ": записано\n").toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestStationBoard)
#include "tst_station_board.moc"

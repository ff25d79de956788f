// `programmer-cli station` as the operator runs it, against a temporary watch folder into
// which the test puts links to emulators, as udev puts links to adapters into
// /dev/serial/by-id.

#include "support/emulator_process.h"
#include "support/station_process.h"
#include "support/terminal_screen.h"
#include "support/test_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

QByteArray sourceImage() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * 11 + 7) & 0xFF);
    return bytes;
}

// What device `n` holds before the station writes it.
QByteArray heldBefore(int n) {
    return QByteArray(256, char(0x40 + n));
}

QList<QJsonObject> logLines(const QString& path) {
    QList<QJsonObject> objects;
    for (const QByteArray& line : readFile(path).split('\n'))
        if (!line.isEmpty())
            objects << QJsonDocument::fromJson(line).object();
    return objects;
}

QList<QJsonObject> jsonLines(const QStringList& lines) {
    QList<QJsonObject> objects;
    for (const QString& line : lines)
        objects << QJsonDocument::fromJson(line.toUtf8()).object();
    return objects;
}

QList<QJsonObject> linesOf(const QList<QJsonObject>& lines, const QString& port) {
    QList<QJsonObject> found;
    for (const QJsonObject& line : lines)
        if (line["port"].toString() == port)
            found << line;
    return found;
}

} // namespace

class TestStation : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writesEachPlugInOnce();
    void interruptLetsTheRunningWriteFinish();
    void verifiesAndSetsTheClockAsAsked();
    void oneStationPerFolder();
    void portBusyAfterPlugInIsWaitedFor();
    void operatorBatchAndClockDriftInEveryRecord();
    void liveLinesOnATerminal_data();
    void liveLinesOnATerminal();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Puts a link to the emulator's port into the watch folder, as udev does on a plug-in.
    bool plug(const QString& name, const EmulatorProcess& emulator) {
        return QFile::link(emulator.portName(), QDir(m_watch).filePath(name));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_watch;
};

void TestStation::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path("source.cff"), sourceImage()));
    m_watch = path("by-id");
}

// Three adapters appear at once and are written and logged once each, one of them hanging
// up in the middle; its link goes and comes back and it is written again; a silent one
// fails within the usual bound; a link that does not match is left alone; Ctrl-C ends it
// with a summary and exit status 3, since devices failed.
void TestStation::writesEachPlugInOnce() {
    QVERIFY(QDir().mkpath(m_watch));
    EmulatorProcess first({}, heldBefore(1)), second({}, heldBefore(2));
    EmulatorProcess hangsUp({"--hangup-after", "100"}, heldBefore(3));
    EmulatorProcess silent({"--silent"}), other;
    QVERIFY(first.isReady() && second.isReady() && hangsUp.isReady() && silent.isReady() &&
            other.isReady());
    // The link of the adapter that hangs up leads nowhere until it is removed. Its terminal's
    // number is held meanwhile, so that no other test's terminal takes it and makes the stale
    // link lead somewhere again (the station would rightly write whatever device it leads to).
    const int heldNumber =
        ::open(hangsUp.portName().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    QVERIFY(heldNumber >= 0);
    StationProcess station(PROGRAMMER_CLI_PATH,
                           {path("source.cff"), "--watch", m_watch, "--match", "adapter-*", "--log",
                            path("log.jsonl"), "--backup", path("backups")});
    QVERIFY2(station.waitUntilWatching(), station.errors().constData());

    QVERIFY(plug("adapter-1", first) && plug("adapter-2", second) && plug("adapter-3", hangsUp) &&
            plug("gps", other));
    QVERIFY2(station.waitForLines(3), station.errors().constData());
    QStringList lines = station.lines();
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.last().endsWith("[записано: 2, сбоев: 1]"), qPrintable(lines.last()));
    for (const QString name : {"adapter-1", "adapter-2"})
        QVERIFY2(!lines
                      .filter(QRegularExpression(
                          QStringLiteral("^%1: записано и проверено \\[записано: \\d, "
                                         "сбоев: \\d\\]$")
                              .arg(name)))
                      .isEmpty(),
                 qPrintable(lines.join('\n')));
    const QString failed = lines.filter("adapter-3:").value(0);
    QVERIFY2(failed.startsWith("adapter-3: сбой: ") && failed.contains("перезапустите"),
             qPrintable(failed)); // the advice of a stopped write
    QVERIFY(first.waitForMemory(sourceImage()));
    QVERIFY(second.waitForMemory(sourceImage()));

    // The adapter that hung up is plugged in again, now as a sound device.
    QVERIFY(hangsUp.waitForExit());
    QVERIFY(QFile::remove(QDir(m_watch).filePath("adapter-3")));
    ::close(heldNumber);
    EmulatorProcess again({}, heldBefore(4));
    QVERIFY(again.isReady());
    QVERIFY(plug("adapter-3", again));
    QVERIFY2(station.waitForLines(4), station.errors().constData());
    QCOMPARE(station.lines().at(3),
             QStringLiteral("adapter-3: записано и проверено [записано: 3, сбоев: 1]"));
    QVERIFY(again.waitForMemory(sourceImage()));

    QVERIFY(plug("adapter-4", silent));
    QVERIFY2(station.waitForLines(5), station.errors().constData());
    QCOMPARE(station.lines().at(4),
             QStringLiteral("adapter-4: сбой: устройство не ответило [записано: 3, сбоев: 2]"));

    station.interrupt();
    QCOMPARE(station.waitForExit(), 3);
    lines = station.lines();
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.last(), QStringLiteral("Итого: записано 3, сбоев 2"));
    QCOMPARE(other.receivedBytes(), QByteArray()); // not matched, never opened

    const QList<QJsonObject> log = logLines(path("log.jsonl"));
    QCOMPARE(log.size(), 5);
    const QString sha256 = QString::fromLatin1(
        QCryptographicHash::hash(sourceImage(), QCryptographicHash::Sha256).toHex());
    for (const QJsonObject& line : log)
        QCOMPARE(line["sha256"].toString(), sha256);
    const QString link1 = QDir(m_watch).filePath("adapter-1");
    QCOMPARE(linesOf(log, link1).size(), 1); // written once per plug-in
    QCOMPARE(linesOf(log, link1)[0]["outcome"].toString(), QStringLiteral("verified"));
    QCOMPARE(readFile(linesOf(log, link1)[0]["backup"].toString()), heldBefore(1));
    const QList<QJsonObject> third = linesOf(log, QDir(m_watch).filePath("adapter-3"));
    QCOMPARE(third.size(), 2);
    QCOMPARE(third[0]["outcome"].toString(), QStringLiteral("failed"));
    QCOMPARE(third[1]["outcome"].toString(), QStringLiteral("verified"));
    QCOMPARE(readFile(third[1]["backup"].toString()), heldBefore(4));
    const QJsonObject quiet = linesOf(log, QDir(m_watch).filePath("adapter-4")).value(0);
    QCOMPARE(quiet["outcome"].toString(), QStringLiteral("failed"));
    // The probe gives up after its read wait, not after the write's many echo waits.
    QVERIFY2(quiet["ms"].toInt() < 1000, qPrintable(QString::number(quiet["ms"].toInt())));
}

// The watch folder is made only after the station started (udev makes /dev/serial/by-id
// with the first adapter). Ctrl-C in the middle of a write lets it finish: the device holds
// the whole image, and nothing failed, so the exit status is 0. With --no-verify a write whose
// echoes stayed in step is not read back.
void TestStation::interruptLetsTheRunningWriteFinish() {
    EmulatorProcess paced({"--pace"}, heldBefore(1));
    QVERIFY(paced.isReady());
    StationProcess station(PROGRAMMER_CLI_PATH,
                           {path("source.cff"), "--watch", m_watch, "--no-verify"});
    QVERIFY2(station.waitUntilWatching(), station.errors().constData());

    QVERIFY(QDir().mkpath(m_watch));
    QVERIFY(plug("adapter", paced));
    QVERIFY(paced.waitForReceived(40, 5000)); // "V", then "W" and the first bytes
    station.interrupt();

    QCOMPARE(station.waitForExit(), 0);
    QCOMPARE(station.lines(), QStringList({"adapter: записано [записано: 1, сбоев: 0]",
                                           "Итого: записано 1, сбоев 0"}));
    QVERIFY2(station.errors().contains("Новые адаптеры не принимаются"),
             station.errors().constData());
    QVERIFY(paced.waitForMemory(sourceImage()));
}

// Every device is read back by default, and with --clock a device passes only when it reads
// back whole and takes the time; one left inside an earlier write is refused with the advice
// to restart it; the log tells "verified" from "failed".
void TestStation::verifiesAndSetsTheClockAsAsked() {
    QVERIFY(QDir().mkpath(m_watch));
    EmulatorProcess sound, stuck({"--stuck", "9=0"}), noClock({"--wrong-clock-answer"}),
        inside({"--start-in-write", "1"});
    QVERIFY(sound.isReady() && stuck.isReady() && noClock.isReady() && inside.isReady());
    StationProcess station(PROGRAMMER_CLI_PATH, {path("source.cff"), "--watch", m_watch, "--clock",
                                                 "--log", path("log.jsonl")});
    QVERIFY2(station.waitUntilWatching(), station.errors().constData());

    QVERIFY(plug("sound", sound) && plug("stuck", stuck) && plug("no-clock", noClock) &&
            plug("inside", inside));
    QVERIFY2(station.waitForLines(4), station.errors().constData());
    station.interrupt();
    QCOMPARE(station.waitForExit(), 3);

    const QStringList lines = station.lines();
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.filter(QRegularExpression("^sound: ")).value(0).section(" [", 0, 0),
             QStringLiteral("sound: записано и проверено, часы установлены"));
    const QString stuckLine = lines.filter(QRegularExpression("^stuck: ")).value(0);
    QVERIFY2(stuckLine.startsWith("stuck: сбой: ") && stuckLine.contains("в 1 байт(ах)") &&
                 stuckLine.contains("неверна"),
             qPrintable(stuckLine));
    QCOMPARE(lines.filter(QRegularExpression("^no-clock: ")).value(0).section(" [", 0, 0),
             QStringLiteral("no-clock: сбой: записано, но часы не установлены"));
    const QString insideLine = lines.filter(QRegularExpression("^inside: ")).value(0);
    QVERIFY2(insideLine.startsWith("inside: сбой: ") && insideLine.contains("перезапустите"),
             qPrintable(insideLine));
    QCOMPARE(lines.last(), QStringLiteral("Итого: записано 1, сбоев 3"));
    const QList<QJsonObject> log = logLines(path("log.jsonl"));
    QCOMPARE(linesOf(log, QDir(m_watch).filePath("sound")).value(0)["outcome"].toString(),
             QStringLiteral("verified"));
    QCOMPARE(linesOf(log, QDir(m_watch).filePath("stuck")).value(0)["outcome"].toString(),
             QStringLiteral("failed"));
    QCOMPARE(linesOf(log, QDir(m_watch).filePath("no-clock")).value(0)["message"].toString(),
             QStringLiteral("записано, но часы не установлены"));
    // Each failure's kind, as the command layer's outcome gave it.
    const std::pair<const char*, const char*> kinds[] = {
        {"sound", ""}, {"stuck", "not-proven"}, {"no-clock", "clock"}, {"inside", "transfer"}};
    for (const auto& [adapter, kind] : kinds)
        QCOMPARE(linesOf(log, QDir(m_watch).filePath(adapter)).value(0)["failure"].toString(),
                 QString(kind));
}

// A second station on the same folder, named another way, refuses to start and names the
// first one's process; once the first has crashed, the next one starts.
void TestStation::oneStationPerFolder() {
    QVERIFY(QDir().mkpath(m_watch));
    QVERIFY(QFile::link(m_watch, path("alias")));
    StationProcess first(PROGRAMMER_CLI_PATH, {path("source.cff"), "--watch", m_watch});
    QVERIFY2(first.waitUntilWatching(), first.errors().constData());

    StationProcess second(PROGRAMMER_CLI_PATH, {path("source.cff"), "--watch", path("alias/")});
    QCOMPARE(second.waitForExit(), 2);
    const QString refusal = QString::fromUtf8(second.errors());
    QVERIFY2(refusal.contains("уже обслуживает другая станция") &&
                 refusal.contains(QStringLiteral("процесс %1,").arg(first.processId())),
             qPrintable(refusal));

    ::kill(pid_t(first.processId()), SIGKILL);
    QCOMPARE(first.waitForExit(), -1);
    StationProcess third(PROGRAMMER_CLI_PATH, {path("source.cff"), "--watch", m_watch});
    QVERIFY2(third.waitUntilWatching(), third.errors().constData());
    third.interrupt();
    QCOMPARE(third.waitForExit(), 0);
}

// A port that another program holds when its link appears: held for a moment (released once
// the station has met it busy), it is written; held for good, it fails once the station has
// stopped trying, as busy.
void TestStation::portBusyAfterPlugInIsWaitedFor() {
    QVERIFY(QDir().mkpath(m_watch));
    EmulatorProcess moment, forGood;
    QVERIFY(moment.isReady() && forGood.isReady());
    const auto hold = [](const EmulatorProcess& emulator) {
        const int fd = ::open(QFile::encodeName(emulator.portName()).constData(),
                              O_RDWR | O_NOCTTY | O_CLOEXEC);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? fd : -1;
    };
    const int momentFd = hold(moment);
    const int forGoodFd = hold(forGood);
    QVERIFY(momentFd >= 0 && forGoodFd >= 0);
    // The station's try at the port shows as an open of its device node.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(moment.portName()).constData(), IN_OPEN) >=
            0);

    StationProcess station(PROGRAMMER_CLI_PATH, {path("source.cff"), "--watch", m_watch});
    QVERIFY2(station.waitUntilWatching(), station.errors().constData());
    QVERIFY(plug("moment", moment) && plug("for-good", forGood));
    pollfd opened{watch, POLLIN, 0};
    QCOMPARE(::poll(&opened, 1, 10'000), 1);
    ::close(watch);
    ::close(momentFd);

    QVERIFY2(station.waitForLines(2), station.errors().constData());
    const QStringList lines = station.lines();
    QVERIFY2(lines.contains("moment: записано и проверено [записано: 1, сбоев: 0]"),
             qPrintable(lines.join('\n')));
    const QString busy = lines.filter("for-good:").value(0);
    QVERIFY2(busy.startsWith("for-good: сбой: ") && busy.contains("занят другой программой"),
             qPrintable(busy));
    QVERIFY(moment.waitForMemory(sourceImage()));
    QCOMPARE(forGood.receivedBytes(), QByteArray());
    ::close(forGoodFd);
    station.interrupt();
    QCOMPARE(station.waitForExit(), 3);
}

// Who ran the station and the batch go into every log line and record; the clock is read
// before it is set, and how far it was off is recorded; --json gives each device's outcome
// as one object, a failure with its kind; `records` filters by batch and operator.
void TestStation::operatorBatchAndClockDriftInEveryRecord() {
    QVERIFY(QDir().mkpath(m_watch));
    // A clock five minutes slow (the emulator's clock stands still until it is set).
    const QDateTime slow = QDateTime::currentDateTime().addSecs(-300);
    EmulatorProcess drifting({"--clock", QStringLiteral("%1,%2,%3,%4")
                                             .arg(slow.date().dayOfWeek() - 1)
                                             .arg(slow.time().hour())
                                             .arg(slow.time().minute())
                                             .arg(slow.time().second())});
    EmulatorProcess silent({"--silent"});
    QVERIFY(drifting.isReady() && silent.isReady());
    const QString records = path("records.sqlite");
    StationProcess station(PROGRAMMER_CLI_PATH,
                           {path("source.cff"), "--watch", m_watch, "--clock", "--json",
                            "--operator", "Иванова А. П.", "--batch", "З-2026-17", "--log",
                            path("log.jsonl"), "--records", records});
    QVERIFY2(station.waitUntilWatching(), station.errors().constData());
    QVERIFY(plug("drifting", drifting) && plug("silent", silent));
    QVERIFY2(station.waitForLines(2), station.errors().constData());
    station.interrupt();
    QCOMPARE(station.waitForExit(), 3);

    const QStringList lines = station.lines();
    QCOMPARE(lines.size(), 2); // the summary goes to stderr with --json
    QVERIFY(station.errors().contains("Итого: записано 1, сбоев 1"));
    QJsonObject written, failed;
    for (const QJsonObject& line : jsonLines(lines))
        (line["adapter"].toString() == "drifting" ? written : failed) = line;
    QCOMPARE(written["outcome"].toString(), QStringLiteral("ok"));
    QCOMPARE(written["text"].toString(), QStringLiteral("записано и проверено, часы установлены"));
    QVERIFY(written["failure"].isNull());
    const qint64 drift = written["clockDrift"].toInteger();
    QVERIFY2(drift <= -298 && drift >= -320, qPrintable(QString::number(drift)));
    QCOMPARE(failed["outcome"].toString(), QStringLiteral("failed"));
    QCOMPARE(failed["exit"].toInt(), 3);
    QCOMPARE(failed["failure"].toString(), QStringLiteral("no-answer"));
    QCOMPARE(failed["message"].toString(), QStringLiteral("устройство не ответило"));

    const QList<QJsonObject> log = logLines(path("log.jsonl"));
    QCOMPARE(log.size(), 2);
    for (const QJsonObject& line : log) {
        QCOMPARE(line["operator"].toString(), QStringLiteral("Иванова А. П."));
        QCOMPARE(line["batch"].toString(), QStringLiteral("З-2026-17"));
    }
    const QJsonObject logged = linesOf(log, QDir(m_watch).filePath("drifting")).value(0);
    QCOMPARE(logged["clockDrift"].toInteger(), drift);
    QCOMPARE(linesOf(log, QDir(m_watch).filePath("silent")).value(0)["failure"].toString(),
             QStringLiteral("no-answer"));

    // The records as a quality engineer finds them: by batch and by operator.
    const auto listed = [&](const QStringList& filter) {
        QProcess tool;
        tool.start(PROGRAMMER_CLI_PATH, QStringList{"records", records, "--json"} + filter);
        if (!tool.waitForFinished(20'000) || tool.exitCode() != 0)
            return QList<QJsonObject>{};
        return jsonLines(
            QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts));
    };
    const QList<QJsonObject> batch = listed({"--batch", "З-2026-17"});
    QCOMPARE(batch.size(), 2);
    for (const QJsonObject& record : batch)
        QCOMPARE(record["operator"].toString(), QStringLiteral("Иванова А. П."));
    QCOMPARE(listed({"--operator", "Иванова А. П.", "--failed"}).value(0)["failure"].toString(),
             QStringLiteral("no-answer"));
    QCOMPARE(listed({"--batch", "З-2026-18"}).size(), 0);
    QCOMPARE(listed({"--batch", "З-2026-17"}).value(0)["clockDrift"].isNull() +
                 listed({"--batch", "З-2026-17"}).value(1)["clockDrift"].isNull(),
             1);

    // A device's log line and its record read alike: one id, the same keys in the same order,
    // the same facts (times as moments; the log adds what the system told of the adapter).
    for (const QJsonObject& record : batch) {
        const auto same = std::find_if(log.begin(), log.end(), [&](const QJsonObject& line) {
            return line["id"] == record["id"];
        });
        QVERIFY2(same != log.end(), qPrintable(record["id"].toString()));
        QCOMPARE(same->keys(), record.keys());
        for (const QString& key : record.keys()) {
            if (key == "time" || key == "clockSet")
                QCOMPARE(QDateTime::fromString((*same)[key].toString(), Qt::ISODateWithMs),
                         QDateTime::fromString(record[key].toString(), Qt::ISODateWithMs));
            else if (key == "adapter")
                QCOMPARE((*same)[key]["link"], record[key]["link"]);
            else
                QVERIFY2((*same)[key] == record[key], qPrintable(key));
        }
        QVERIFY(!record["time"].toString().endsWith('Z'));
    }

    // The batch as a chart, drawn by the tool as a process (it needs its fonts there).
    QProcess chart;
    chart.start(PROGRAMMER_CLI_PATH,
                {"records", records, "--batch", "З-2026-17", "--chart", path("batch.png")});
    QVERIFY(chart.waitForFinished(20'000));
    QCOMPARE(chart.exitCode(), 0);
    QVERIFY2(readFile(path("batch.png")).startsWith("\x89PNG\r\n"),
             chart.readAllStandardError().constData());
}

void TestStation::liveLinesOnATerminal_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("colour");
    QTest::newRow("60 columns, colours") << 60 << "xterm" << true;
    QTest::newRow("40 columns, NO_COLOR") << 40 << "xterm" << false;
    // A terminal that cannot move its cursor gets the outcome lines alone.
    QTest::newRow("TERM=dumb") << 80 << "dumb" << true;
}

// On an operator's terminal every adapter has one line that says what it does, redrawn in
// place and never wider than the terminal, however long the adapters' names: the transfers
// with their byte counts, then done (green) or failed (red, with why); the outcome lines
// still come on stdout.
void TestStation::liveLinesOnATerminal() {
    QFETCH(int, columns);
    QFETCH(QString, term);
    QFETCH(bool, colour);
    QVERIFY(QDir().mkpath(m_watch));
    EmulatorProcess sound({"--pace"}), stuck({"--pace", "--stuck", "9=0"});
    QVERIFY(sound.isReady() && stuck.isReady());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TERM", term);
    if (colour)
        env.remove("NO_COLOR");
    else
        env.insert("NO_COLOR", "1");
    StationProcess station(PROGRAMMER_CLI_PATH, {path("source.cff"), "--watch", m_watch}, columns,
                           env);
    QVERIFY2(station.waitUntilWatching(), station.errors().constData());
    const QString soundName = "usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0";
    const QString stuckName = "usb-1a86_USB_Serial_CH340_5A7B-if00-port0";
    QVERIFY(plug(soundName, sound) && plug(stuckName, stuck));
    QVERIFY2(station.waitForLines(2, 20'000), station.errors().constData());
    station.interrupt();
    QCOMPARE(station.waitForExit(), 3);

    // What came after the station's first notice, which is a plain line the terminal wraps.
    QByteArray shown = station.errors();
    shown = shown.mid(shown.indexOf('\n') + 1);
    const QStringList lines = station.lines();
    QVERIFY2(!lines.filter(soundName + ": записано и проверено").isEmpty(),
             qPrintable(lines.join('\n')));
    if (term == "dumb") {
        QVERIFY2(!shown.contains('\x1b') && !shown.contains("запись ["), shown.constData());
        return;
    }
    const Screen screen = screenAfter(shown);
    QVERIFY2(screen.widest < columns, qPrintable(screen.rows.join('\n')));
    // The transfers were shown as they went.
    QVERIFY2(shown.contains("запись [") && shown.contains("/256") && shown.contains("проверка ["),
             shown.constData());
    // At the end, one line for each adapter, the end of its name kept.
    const QStringList soundRows =
        screen.rows.filter(QRegularExpression("-port0:\\s+записано и проверено"));
    const QStringList stuckRows = screen.rows.filter(QRegularExpression("-port0:\\s+сбой:"));
    QCOMPARE(soundRows.size() + stuckRows.size(), 2);
    QCOMPARE(soundRows.size(), 1);
    // Above them, the running counts.
    QVERIFY2(!screen.rows.filter(QRegularExpression("^Станция: записано 1, сбоев 1")).isEmpty(),
             qPrintable(screen.rows.join('\n')));
    QCOMPARE(shown.contains("\x1b[32m"), colour);
    QCOMPARE(shown.contains("\x1b[31m"), colour);
}

QTEST_GUILESS_MAIN(TestStation)
#include "tst_station.moc"

// The device commands of the command-line tool, run in-process against the device emulator
// on a real pseudo-terminal.

#include "cli_runner.h"

#include "support/emulator_process.h"
#include "support/scratch_folder.h"
#include "support/test_files.h"

#include "image/codec.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace programmer;
using namespace programmer::cli;

namespace {

// A memory unlike any default: every byte differs from its neighbours.
QByteArray deviceMemory() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char((k * 7 + 3) & 0xFF);
    return bytes;
}

// The faults a device may have, as emulator options.
const QStringList kSilent{"--silent"};
const QStringList kWrongEcho{"--always-wrong-echo", "5"};
const QStringList kShortAnswers{"--read-count", "200", "--short-clock"};
const QStringList kHangUp{"--silent", "--hangup-after", "1"};
const QStringList kAdapterSlow{"--pace", "--latency", "16", "--jitter", "4", "--turnaround", "5"};
const QStringList kAdapterFast{"--pace", "--latency", "1"};

} // namespace

class TestCliDevice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void commandAgainstDevice_data();
    void commandAgainstDevice();
    void writeToThreeDevicesOneSilent();
    void clockDrift_data();
    void clockDrift();
    void jsonLinePerPort_data();
    void jsonLinePerPort();
    void verifyReportsTheStuckByteAndItsControls_data();
    void verifyReportsTheStuckByteAndItsControls();
    void traceOfAWriteHoldsEveryByte();

private:
    QString path(const QString& name) const { return m_dir.path(name); }
    ScratchFolder m_dir;
};

void TestCliDevice::init() {
    QVERIFY(m_dir.renew());
}

// Each command against each kind of device: the exit status, what stdout shows, and the
// files left behind (an existing -o file is replaced only when the command succeeded).
void TestCliDevice::commandAgainstDevice_data() {
    QTest::addColumn<QStringList>("command"); // "@P" is the port, "@D" the folder
    QTest::addColumn<QStringList>("device");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // a pattern for stdout; "@P" the port

    // A failure leaves stdout empty or gives the port's line with its outcome.
    const QString portLine = QStringLiteral("^(@P: [^\\n]+\\n)?$");
    struct Row {
        const char* name;
        QStringList command;
        QString success;                                   // stdout of a success
        QList<std::pair<const char*, QStringList>> faults; // those that still succeed
    };
    const QList<Row> rows{
        {"probe",
         {"probe", "--port", "@P"},
         "^@P: устройство ответило\\n$",
         {{"wrong echo", kWrongEcho}, {"short answers", kShortAnswers}}},
        {"clock get",
         {"clock", "get", "--port", "@P"},
         "^Пн 01:02:03 \\(компьютер: .+; часы устройства .+\\)\\n$",
         {{"wrong echo", kWrongEcho}}},
        {"clock get json",
         {"clock", "get", "--port", "@P", "--json"},
         "^\\{\"weekday\":0,\"hour\":1,\"minute\":2,\"second\":3,\"computer\":\\{[^}]+\\},"
         "\"driftSeconds\":-?[0-9]+\\}\\n$",
         {{"wrong echo", kWrongEcho}}},
        {"clock set",
         {"clock", "set", "--port", "@P", "--time", "2026-12-16 14:05:09"},
         "^@P: время установлено: Ср 14:05:09\\n$",
         {{"wrong echo", kWrongEcho}, {"short answers", kShortAnswers}}},
        // --time reads a moment as --since and --until do: "T" between date and time, and
        // the seconds may be left out.
        {"clock set, ISO 8601 without seconds",
         {"clock", "set", "--port", "@P", "--time", "2026-12-16T14:05"},
         "^@P: время установлено: Ср 14:05:00\\n$",
         {{"wrong echo", kWrongEcho}, {"short answers", kShortAnswers}}},
        {"read to a file",
         {"read", "--port", "@P", "-o", "@D/out.cff"},
         "^$",
         {{"wrong echo", kWrongEcho}}},
        {"read as JSON",
         {"read", "--port", "@P", "--json", "--compact"},
         "^\\{\"Port1_stop_st\"",
         {{"wrong echo", kWrongEcho}}},
        {"write",
         {"write", "@D/memory.cff", "--port", "@P"},
         "^@P: записано\\n$",
         {{"short answers", kShortAnswers}}},
        {"write and verify",
         {"write", "@D/memory.cff", "--port", "@P", "--verify"},
         "^@P: записано и проверено\\n$",
         {}},
        {"verify",
         {"verify", "@D/memory.cff", "--port", "@P"},
         "^@P: совпадает\\n$",
         {{"wrong echo", kWrongEcho}}},
        {"dump", {"dump", "port:@P"}, "^Основные параметры\\n", {{"wrong echo", kWrongEcho}}},
    };
    const QList<std::pair<const char*, QStringList>> faults{{"silent", kSilent},
                                                            {"wrong echo", kWrongEcho},
                                                            {"short answers", kShortAnswers},
                                                            {"hang-up", kHangUp}};
    for (const Row& row : rows) {
        QTest::addRow("%s, sound device", row.name)
            << row.command << QStringList{} << 0 << row.success;
        for (const auto& [fault, faultOptions] : faults) {
            const QStringList& options = faultOptions; // a lambda may not capture a binding
            const bool stillWorks = std::any_of(row.faults.begin(), row.faults.end(),
                                                [&](const auto& f) { return f.second == options; });
            QTest::addRow("%s, %s", row.name, fault)
                << row.command << options << (stillWorks ? 0 : 3)
                << (stillWorks ? row.success : portLine);
        }
    }
    // Through USB adapters the commands succeed just the same.
    for (const Row& row : rows.mid(0, 7)) {
        if (QByteArray(row.name) == "clock get json" || QByteArray(row.name) == "read as JSON")
            continue;
        QTest::addRow("%s, FTDI-like adapter", row.name)
            << row.command << kAdapterSlow << 0 << row.success;
        QTest::addRow("%s, low-latency adapter", row.name)
            << row.command << kAdapterFast << 0 << row.success;
    }
}

void TestCliDevice::commandAgainstDevice() {
    QFETCH(QStringList, command);
    QFETCH(QStringList, device);
    QFETCH(int, code);
    QFETCH(QString, out);

    EmulatorProcess emulator(device + QStringList{"--clock", "0,1,2,3"}, deviceMemory());
    VERIFY_STARTED(emulator);
    const QString port = emulator.portName();
    const QByteArray oldFile("old contents");
    QVERIFY(writeFile(path("out.cff"), oldFile));
    QVERIFY(writeFile(path("memory.cff"), deviceMemory()));
    for (QString& word : command)
        word.replace("@P", port).replace("@D", m_dir->path());

    const CliRun run = runTool(command);

    QVERIFY2(
        run.code == code,
        qPrintable(
            QStringLiteral("exit %1, stderr: %2").arg(run.code).arg(QString::fromUtf8(run.err))));
    const QRegularExpression pattern(QString(out).replace("@P", QRegularExpression::escape(port)));
    QVERIFY2(pattern.match(QString::fromUtf8(run.out)).hasMatch(), run.out.constData());
    // A failure names the port on stderr; a success says nothing there.
    if (code != 0)
        QVERIFY2(run.err.contains(port.toUtf8()), run.err.constData());
    else
        QCOMPARE(run.err, QByteArray());
    const bool readToFile = command.first() == "read" && command.contains("-o");
    QCOMPARE(readFile(path("out.cff")), readToFile && code == 0 ? deviceMemory() : oldFile);
    if (device == kHangUp)
        QVERIFY2(run.err.contains("устройство отключено"), run.err.constData());
    if (command.first() == "write" && device == kWrongEcho)
        QVERIFY2(run.err.contains("перезапустите"), run.err.constData());
}

// Three devices written at once, one of them silent: the other two hold the image, every
// port has its line, and the worst outcome is the exit status.
void TestCliDevice::writeToThreeDevicesOneSilent() {
    EmulatorProcess first, silent(kSilent), third;
    VERIFY_STARTED(first);
    VERIFY_STARTED(silent);
    VERIFY_STARTED(third);
    QVERIFY(writeFile(path("memory.cff"), deviceMemory()));

    const CliRun run = runTool({"write", path("memory.cff"), "--port", first.portName(), "--port",
                                silent.portName(), "--port", third.portName()});

    QCOMPARE(run.code, 3);
    QVERIFY(first.waitForMemory(deviceMemory()));
    QVERIFY(third.waitForMemory(deviceMemory()));
    QCOMPARE(silent.memory(), QByteArray());
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], first.portName() + ": записано");
    QVERIFY2(lines[1].startsWith(silent.portName() + ": ") && !lines[1].endsWith("записано"),
             qPrintable(lines[1]));
    QCOMPARE(lines[2], third.portName() + ": записано");
    QVERIFY2(run.err.contains(silent.portName().toUtf8()), run.err.constData());
}

void TestCliDevice::clockDrift_data() {
    QTest::addColumn<QString>("computer"); // the computer's local time
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("seconds");
    // The device's clock: Friday 07:03:00 (2026-12-18 is a Friday).
    QTest::newRow("5 s behind") << "2026-12-18 07:03:05" << "отстают на 5 с" << -5;
    QTest::newRow("ahead by an hour and more")
        << "2026-12-18 05:58:55" << "спешат на 1 ч 4 мин 5 с" << 3845;
    QTest::newRow("right") << "2026-12-18 07:03:00" << "идут верно" << 0;
    // Monday 00:01 against Friday 07:03: 4 days ahead, or nearer, 2 days 16:58 behind.
    QTest::newRow("across the week's end")
        << "2026-12-21 00:01:00" << "отстают на 2 дн 16 ч 58 мин" << -(2 * 86400 + 16 * 3600 + 58 * 60);
    QTest::newRow("a day behind") << "2026-12-19 07:03:00" << "отстают на 1 дн" << -86400;
}

// "clock get" shows the device's clock beside the computer's and the difference, in words and
// in --json; a week wraps, so the drift is the nearer way round.
void TestCliDevice::clockDrift() {
    QFETCH(QString, computer);
    QFETCH(QString, words);
    QFETCH(int, seconds);
    EmulatorProcess device({"--clock", "4,7,3,0"});
    VERIFY_STARTED(device);
    const QDateTime now = QDateTime::fromString(computer, "yyyy-MM-dd HH:mm:ss");
    const link::Clock clock = [now] { return now; };
    const CliRun text = runTool({"clock", "get", "--port", device.portName()}, {}, clock);
    QCOMPARE(text.code, 0);
    QCOMPARE(QString::fromUtf8(text.out),
             QStringLiteral("Пт 07:03:00 (компьютер: %1; часы устройства %2)\n")
                 .arg(now.toString("ddd") == "Fri" ? "Пт " + now.toString("HH:mm:ss")
                                                   : QString::fromStdString(link::formatClockText(
                                                         link::clockReadingOf(now))),
                      words));
    const CliRun json = runTool({"clock", "get", "--port", device.portName(), "--json"}, {}, clock);
    QCOMPARE(json.code, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out).object()["driftSeconds"].toInt(), seconds);
}

void TestCliDevice::jsonLinePerPort_data() {
    QTest::addColumn<QStringList>("command"); // @F: the file, @P and @S: the ports
    QTest::addColumn<int>("code");
    // One expected line per port: outcome, exit, text (empty: null), whether a message.
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("probe") << QStringList{"probe", "--port", "@P", "--json"} << 0
                           << QStringList{"ok 0 устройство ответило -"};
    QTest::newRow("probe of a silent device")
        << QStringList{"probe", "--port", "@S", "--json"} << 3 << QStringList{"failed 3  +"};
    QTest::newRow("write to two, one silent")
        << QStringList{"write", "@F", "--port", "@P", "--port", "@S", "--json"} << 3
        << QStringList{"ok 0 записано -", "failed 3  +"};
    QTest::newRow("clock set")
        << QStringList{"clock", "set", "--port", "@P", "--time", "2026-12-16 14:05:09", "--json"}
        << 0 << QStringList{"ok 0 время установлено: Ср 14:05:09 -"};
    QTest::newRow("clock set, silent")
        << QStringList{"clock", "set", "--port", "@S", "--json"} << 3 << QStringList{"failed 3  +"};
    // The bytes that differ go to stderr: stdout holds the JSON lines alone.
    QTest::newRow("verify, the device differs")
        << QStringList{"verify", "@F", "--port", "@P", "--json"} << 1
        << QStringList{"different 1 различается в 256 байт(ах) +"};
}

// --json gives one object a line per port, in the order of the ports, from the same outcome
// as the text lines: the exit status, the words, the failure's message.
void TestCliDevice::jsonLinePerPort() {
    QFETCH(QStringList, command);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    EmulatorProcess device({}, deviceMemory()), silent(kSilent);
    VERIFY_STARTED(device);
    VERIFY_STARTED(silent);
    QByteArray inverted = deviceMemory();
    for (char& byte : inverted)
        byte = char(~byte);
    QVERIFY(writeFile(path("other.cff"), inverted));
    for (QString& word : command)
        word.replace("@F", path("other.cff"))
            .replace("@P", device.portName())
            .replace("@S", silent.portName());
    const CliRun run = runTool(command);
    QCOMPARE(run.code, code);
    const QList<QByteArray> out = run.out.split('\n');
    QCOMPARE(out.size(), lines.size() + 1);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QJsonParseError error;
        const QJsonObject line = QJsonDocument::fromJson(out[k], &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, out[k].constData());
        QCOMPARE(line.keys().size(), 5);
        const QString seen = QStringLiteral("%1 %2 %3 %4")
                                 .arg(line["outcome"].toString())
                                 .arg(line["exit"].toInt())
                                 .arg(line["text"].toString(),
                                      line["message"].isNull() ? "-" : "+");
        QCOMPARE(seen, lines[k]);
        QVERIFY(line["port"].toString() == device.portName() ||
                line["port"].toString() == silent.portName());
    }
}

void TestCliDevice::verifyReportsTheStuckByteAndItsControls_data() {
    QTest::addColumn<QStringList>("command");
    QTest::newRow("verify") << QStringList{"verify", "@F", "--port", "@P"};
    QTest::newRow("write --verify") << QStringList{"write", "@F", "--port", "@P", "--verify"};
}

// A device whose byte 0 ignores writes: the position, both values and the controls that
// byte stores are reported.
void TestCliDevice::verifyReportsTheStuckByteAndItsControls() {
    QFETCH(QStringList, command);
    const image::Image expected = image::encode(image::Settings{});
    const QByteArray bytes(reinterpret_cast<const char*>(expected.data()), 256);
    QVERIFY(writeFile(path("form.cff"), bytes));
    const int stuckValue = (expected[0] + 1) & 0xFF;
    EmulatorProcess emulator({"--stuck", QStringLiteral("0=%1").arg(stuckValue)}, bytes);
    VERIFY_STARTED(emulator);
    for (QString& word : command)
        word.replace("@P", emulator.portName()).replace("@F", path("form.cff"));

    const CliRun run = runTool(command);

    QCOMPARE(run.code, 1);
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(emulator.portName() + ": байт 0: ожидается 0x"),
             qPrintable(lines[0]));
    const QString stuckHex =
        QStringLiteral("%1").arg(stuckValue, 2, 16, QLatin1Char('0')).toUpper();
    QVERIFY2(lines[0].contains(QStringLiteral("в устройстве 0x") + stuckHex), qPrintable(lines[0]));
    // Byte 0 holds the stop-state levels of the outputs, under their captions.
    QVERIFY2(lines[0].contains("Port1_stop_st (Основные параметры"), qPrintable(lines[0]));
    QVERIFY2(lines[1].contains(QStringLiteral("различается в 1 байт")), qPrintable(lines[1]));
}

// Every byte over the line, in order: "W", then each image byte and its "N" in the ">"
// lines, and each echo in the "<" lines.
void TestCliDevice::traceOfAWriteHoldsEveryByte() {
    EmulatorProcess emulator;
    VERIFY_STARTED(emulator);
    QVERIFY(writeFile(path("memory.cff"), deviceMemory()));
    const CliRun run = runTool(
        {"write", path("memory.cff"), "--port", emulator.portName(), "--trace", path("trace.log")});
    QCOMPARE(run.code, 0);

    QByteArray sent, received;
    const QRegularExpression line(R"(^ *\d+\.\d{3} ([<>x#]) (.*)$)");
    for (const QString& text : QString::fromUtf8(readFile(path("trace.log"))).split('\n')) {
        if (text.isEmpty())
            continue;
        const QRegularExpressionMatch match = line.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        if (match.captured(1) == ">")
            sent += QByteArray::fromHex(match.captured(2).toLatin1());
        else if (match.captured(1) == "<")
            received += QByteArray::fromHex(match.captured(2).toLatin1());
    }
    // The step check of a port just opened ("V" twice, one byte back for each), then the
    // write.
    QByteArray expected("VVW");
    for (const char byte : deviceMemory())
        expected += QByteArray(1, byte) + "N";
    QCOMPARE(sent, expected);
    QCOMPARE(received.size(), 258);
    QCOMPARE(received.mid(2), deviceMemory());
}

QTEST_GUILESS_MAIN(TestCliDevice)
#include "tst_cli_device.moc"

// The command-line tool, run as a separate process the way a user runs it.

#include "image/controls.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <variant>

using namespace programmer;

namespace {

struct Run {
    // Stays -1 after a timeout, a failed start or a crash, so it cannot be mistaken for the 0 or 2
    // the tests expect.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The JSON object of the form's initial state, built from the control table itself.
QJsonObject initialJson() {
    // The table's entries point into this object, so it has to outlive the loop that reads through
    // them.
    image::Settings settings;
    QJsonObject object;
    for (const image::ControlRef& control : image::controlsOf(settings)) {
        const QString name = QString::fromStdString(control.name);
        // get_if returns a pointer to the variant's own member, itself a pointer to the setting,
        // hence the double dereference below.
        if (auto* index = std::get_if<int*>(&control.value))
            object.insert(name, **index);
        else if (auto* text = std::get_if<std::string*>(&control.value))
            object.insert(name, QString::fromStdString(**text));
        else
            object.insert(name, *std::get<bool*>(control.value));
    }
    return object;
}

// Gives the names in table order, which the initialJson() object cannot do because QJsonObject
// sorts its keys.
QStringList tableNames() {
    image::Settings settings;
    QStringList names;
    for (const image::ControlRef& control : image::controlsOf(settings))
        names << QString::fromStdString(control.name);
    return names;
}

// On a key present in both, the value from `changes` wins. `base` is a copy, so the caller's
// object stays as it was.
QJsonObject merged(QJsonObject base, const QJsonObject& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

QJsonObject parseObject(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // The caller gets an empty object and the test goes on; the warning keeps the raw text
        // that explains the failed comparison after it.
        qWarning("not a JSON object: %s", json.constData());
        return {};
    }
    return document.object();
}

} // namespace

// A test writes its inputs into a temporary directory, runs the tool through cli() or its own
// QProcess, then checks exit status, streams and files. QtTest creates one TestCli object for the
// whole run, so init() is what separates the data rows.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Assigning the new directory deletes the previous one with its files, so no cleanup() is
        // needed between rows.
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
    }

    // Encodes a partial set of settings and decodes the image again. Controls not named in the
    // JSON must come back with their initial values, so the expected object is initialJson() with
    // the changes laid over it.
    void encodeThenDecodeGivesTheSettingsBack() {
        // Changes on the main page, inputs 1 to 4 and two alarms.
        const QJsonObject changes = parseObject(R"({
            "Port2_wr_st": 1, "Port3_stop_st": 0, "Tr_len": "120", "S_3ns": true,
            "P1_l_h": "700", "P1_act_h": 2, "P1O2_mode_l": 4, "P1O2l_ll": "300",
            "Enable11l": true, "P11_l_l": "500", "P3O4_mode_h": 3, "P3O4h_n": "9",
            "Enable21h": true, "P2O3_mode_h": 1, "P21_act_l": 3,
            "P3_l_h": "1200", "P4_act_l": 3,
            "Alrm2_en": true, "Alrm2_t": "07:30", "Alrm2_d1": true, "Alrm2_d7": true,
            "Alrm3_act": 2, "A1O4_n": "42"
        })");
        writeJson(QStringLiteral("in.json"), QJsonDocument(changes).toJson());

        const Run encoded = cli({"encode", path("in.json"), "-o", path("out.cff")});
        QCOMPARE(encoded.exitCode, 0);
        // Success must be silent as well: even a warning on stderr fails the test.
        QVERIFY2(encoded.err.isEmpty(), encoded.err.constData());
        QCOMPARE(QFileInfo(path("out.cff")).size(), 256);

        const Run decoded = cli({"decode", path("out.cff")});
        QCOMPARE(decoded.exitCode, 0);
        QJsonObject expected = merged(initialJson(), changes);
        // The one value that does not return as written: the leading zero of the hour becomes a
        // space, so "07:30" turns into " 7:30", still five characters.
        expected.insert(QStringLiteral("Alrm2_t"),
                        QStringLiteral(" 7:30")); // as the time box shows it
        QCOMPARE(parseObject(decoded.out), expected);
    }

    void decodeOfTheDefaultImageGivesTheInitialValues_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("pretty") << QStringList{};
        QTest::newRow("compact") << QStringList{"--compact"};
    }
    void decodeOfTheDefaultImageGivesTheInitialValues() {
        QFETCH(QStringList, options);
        // An empty object changes nothing, so the encoded image holds the form's initial state.
        writeJson(QStringLiteral("empty.json"), "{}");
        QCOMPARE(cli({"encode", path("empty.json"), "-o", path("default.cff")}).exitCode, 0);

        const Run decoded = cli(QStringList{"decode", path("default.cff")} + options);
        QCOMPARE(decoded.exitCode, 0);
        QCOMPARE(parseObject(decoded.out), initialJson());
        // Every control appears once, in the order of the control table.
        QStringList keys;
        // Keys are taken from the raw text because a parsed object would hide both their order and
        // a repeated key. The pattern needs a colon right after the closing quote, which keeps
        // text values out.
        for (const auto& match :
             QRegularExpression(QStringLiteral(R"re("(\w+)":)re")).globalMatch(decoded.out))
            keys << match.captured(1);
        QCOMPARE(keys, tableNames());
        // The pretty form has one line per control plus one for each brace, hence size + 2; the
        // compact form is a single line with its newline.
        QCOMPARE(decoded.out.count('\n'), options.isEmpty() ? keys.size() + 2 : 1);
    }

    // What a decode leaves alone keeps the value of the --onto settings.
    void decodeOntoKeepsWhatTheImageLeavesAlone_data() {
        // `ontoValue` goes into the --onto file; the other two are the results expected with and
        // without it. For P2O1l_ll, 700 survives with --onto, while a plain decode shows the
        // initial 100.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonValue>("ontoValue");
        QTest::addColumn<QJsonValue>("withOnto");
        QTest::addColumn<QJsonValue>("withoutOnto");
        // The image: P2_act_l switches to "запись", so its 1-->0 records are not read back.
        QTest::newRow("Sleep box")
            << "Stop_sleep" << QJsonValue(true) << QJsonValue(true) << QJsonValue(false);
        QTest::newRow("mode list behind a state switch")
            << "P2O1_mode_l" << QJsonValue(2) << QJsonValue(2) << QJsonValue(0);
        QTest::newRow("number behind a state switch")
            << "P2O1l_ll" << QJsonValue("700") << QJsonValue("700") << QJsonValue("100");
        QTest::newRow("frequency mode control in the normal mode")
            << "Fr_l" << QJsonValue("3000") << QJsonValue("3000") << QJsonValue("1000");
        // From here on the image does supply the value, so it beats --onto: the 1 gives way to the
        // 2 that was encoded.
        QTest::newRow("decoded action list")
            << "P2_act_l" << QJsonValue(1) << QJsonValue(2) << QJsonValue(2);
        // The counterpart of P2O1l_ll above: this side is read back, so 900 is replaced by the
        // image's 100.
        QTest::newRow("decoded other side")
            << "P2O1h_ll" << QJsonValue("900") << QJsonValue("100") << QJsonValue("100");
    }
    void decodeOntoKeepsWhatTheImageLeavesAlone() {
        QFETCH(QString, name);
        QFETCH(QJsonValue, ontoValue);
        QFETCH(QJsonValue, withOnto);
        QFETCH(QJsonValue, withoutOnto);
        // The image differs from the initial state in this one control, which is the state switch
        // the rows depend on.
        writeJson(QStringLiteral("image.json"), R"({"P2_act_l": 2})");
        QCOMPARE(cli({"encode", path("image.json"), "-o", path("image.cff")}).exitCode, 0);
        writeJson(QStringLiteral("onto.json"),
                  QJsonDocument(QJsonObject{{name, ontoValue}}).toJson());

        // Both runs decode the same image, so a difference between the results can come only from
        // --onto.
        const Run onto = cli({"decode", path("image.cff"), "--onto", path("onto.json")});
        const Run plain = cli({"decode", path("image.cff")});

        QCOMPARE(onto.exitCode, 0);
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(parseObject(onto.out).value(name), withOnto);
        QCOMPARE(parseObject(plain.out).value(name), withoutOnto);
    }

    void errorsExitWithStatus2AndWriteNothing_data() {
        // An argument starting with "@" is a name the test turns into a path in its temporary
        // directory; "@" alone becomes that directory. A null `json` means in.json is not written.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("json");   // content of in.json
        QTest::addColumn<QString>("mentioned"); // what stderr must name
        const QStringList encode{"encode", "@in.json", "-o", "@out.cff"};
        const QStringList decode{"decode", "@short.cff"};

        QTest::newRow("unknown control")
            << encode << QByteArray(R"({"P9_act_l": 1})") << "P9_act_l";
        QTest::newRow("list given as text")
            << encode << QByteArray(R"({"P1_act_l": "1"})") << "P1_act_l";
        QTest::newRow("list index not whole")
            << encode << QByteArray(R"({"P1_act_l": 1.5})") << "P1_act_l";
        QTest::newRow("list index past its items")
            << encode << QByteArray(R"({"Port1_mode": 3})") << "Port1_mode";
        QTest::newRow("negative list index")
            << encode << QByteArray(R"({"P1O1_mode_l": -1})") << "P1O1_mode_l";
        QTest::newRow("edit given as number")
            << encode << QByteArray(R"({"Tr_len": 60})") << "Tr_len";
        // The hour has one digit and no padding, four characters in all, while the round trip
        // above passes "07:30".
        QTest::newRow("alarm time the time box cannot hold")
            << encode << QByteArray(R"({"Alrm2_t": "7:05"})") << "Alrm2_t";
        QTest::newRow("alarm time with letters")
            << encode << QByteArray(R"({"Alrm2_t": "ab:cd"})") << "Alrm2_t";
        QTest::newRow("check given as number")
            << encode << QByteArray(R"({"S_1ns": 1})") << "S_1ns";
        QTest::newRow("check given as null")
            << encode << QByteArray(R"({"Alrm1_en": null})") << "Alrm1_en";
        QTest::newRow("invalid JSON") << encode << QByteArray(R"({"Tr_len": )") << "JSON";
        QTest::newRow("JSON not an object") << encode << QByteArray("[1, 2]") << "JSON";
        QTest::newRow("missing settings file")
            << QStringList{"encode", "@none.json", "-o", "@out.cff"} << QByteArray() << "none.json";
        QTest::newRow("output in a missing directory")
            << QStringList{"encode", "@in.json", "-o", "@no/dir/out.cff"} << QByteArray("{}")
            << "out.cff";
        QTest::newRow("output is a directory")
            << QStringList{"encode", "@in.json", "-o", "@"} << QByteArray("{}") << "";
        QTest::newRow("no output option")
            << QStringList{"encode", "@in.json"} << QByteArray("{}") << "-o";
        QTest::newRow("missing image file")
            << QStringList{"decode", "@none.cff"} << QByteArray() << "none.cff";
        QTest::newRow("short image file") << decode << QByteArray() << "short.cff";
        // The image is too short here as well, yet stderr has to name X, so the fault in the
        // settings must be reported and not just the one in the image.
        QTest::newRow("bad onto settings")
            << QStringList{"decode", "@short.cff", "--onto", "@in.json"}
            << QByteArray(R"({"X": 1})") << "X";
        // With no command to quote, the message must at least name "encode", one of the commands
        // the user could have meant.
        QTest::newRow("no command") << QStringList{} << QByteArray() << "encode";
        QTest::newRow("unknown command")
            << QStringList{"convert", "@in.json"} << QByteArray("{}") << "convert";
        QTest::newRow("unknown option")
            << QStringList{"decode", "@short.cff", "--fast"} << QByteArray() << "fast";
        // Neither file exists, but the message must mention the command: the count of arguments is
        // what is wrong, not a file that cannot be opened.
        QTest::newRow("two input files")
            << QStringList{"decode", "@a.cff", "@b.cff"} << QByteArray() << "decode";
    }
    void errorsExitWithStatus2AndWriteNothing() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, json);
        QFETCH(QString, mentioned);
        // A null array skips the file, whereas an empty but non-null one would still create an
        // empty in.json.
        if (!json.isNull())
            writeJson(QStringLiteral("in.json"), json);
        // 100 bytes where an image has 256. It is written for every row, so decode rows can use it
        // without naming its content.
        writeFile(QStringLiteral("short.cff"), QByteArray(100, '\0'));
        for (QString& arg : args) {
            if (arg.startsWith(QLatin1Char('@')))
                arg = path(arg.mid(1));
        }
        // Taken after the inputs are written and before the tool runs, so a new name in the second
        // listing can only come from the tool.
        const QStringList before =
            QDir(m_tmp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const Run run = cli(args);

        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.trimmed().isEmpty());
        QVERIFY2(QString::fromUtf8(run.err).contains(mentioned), run.err.constData());
        QCOMPARE(QDir(m_tmp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // stdout that takes nothing: a full disk, or closed before the tool started.
    void decodeIntoAStdoutThatTakesNothing_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("full") << false;
        QTest::newRow("closed") << true;
    }
    void decodeIntoAStdoutThatTakesNothing() {
        QFETCH(bool, closed);
        // Full image size, unlike short.cff, so the length of the input is not what makes the
        // decode fail.
        writeFile("in.cff", QByteArray(256, '\0'));
        QProcess process;
        // The modifier runs in the child after the fork and before the program starts, so the
        // test's own stdout stays open. /dev/full in the other case opens normally but refuses
        // each write for lack of space.
        if (closed)
            process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
        else
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(PROGRAMMER_CLI_PATH), {"decode", path("in.cff")});
        QVERIFY(process.waitForFinished(30000));
        // Rules out death by a signal: the tool has to notice the failed write and exit by itself.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(!process.readAllStandardError().isEmpty());
    }

    // The disk takes no more (a file size limit stands in for a full disk): exit 2, the old
    // file byte for byte, nothing left beside it.
    void failedSaveLeavesTheOldFile() {
        writeJson("s.json", "{}");
        // The letter fill is easy to tell from an encoded image, and the 256 bytes match its size,
        // so a comparison of sizes alone would miss an overwrite.
        const QByteArray old(256, 'o');
        writeFile("old.cff", old);
        // Hidden files are listed too, so a temporary file with a leading dot left beside the
        // target is also noticed.
        const QStringList before = QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden);
        QProcess process;
        // Going over the limit raises SIGXFSZ, which kills a process by default. An ignored signal
        // stays ignored in the started program, so there the write fails with an error the tool
        // can handle.
        process.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit of 100 bytes, below the 256 of an image, so the save cannot
            // complete. It binds the child alone, and reading is not affected.
            rlimit limit{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(QStringLiteral(PROGRAMMER_CLI_PATH),
                      {"encode", path("s.json"), "-o", path("old.cff")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        // The message must name the file the user asked for, not just some temporary name used
        // while saving.
        QVERIFY2(err.contains(path("old.cff").toUtf8()), err.constData());
        QFile file(path("old.cff"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden), before);
    }

private:
    QString path(const QString& name) const { return m_tmp->filePath(name); }

    // A failed check here returns from this helper alone: QtTest records the failure, but the
    // calling test carries on. The file is closed when `f` goes out of scope, so a tool started
    // afterwards sees the whole content.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    void writeJson(const QString& name, const QByteArray& json) { writeFile(name, json); }

    static Run cli(const QStringList& args) {
        QProcess process;
        process.start(QStringLiteral(PROGRAMMER_CLI_PATH), args);
        Run run;
        // Also false when the program could not be started; either way the caller gets exit code
        // -1 and empty output.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            qWarning("programmer-cli did not finish");
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

    std::unique_ptr<QTemporaryDir> m_tmp;
};

// Runs with a QCoreApplication and needs no display, which is enough for QProcess and the file
// checks.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"

// The tool as a process: an impossible device clock, --quiet, and Russian texts whatever
// the locale.
#include "support/emulator_process.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The code stays -1 when the tool didn't run to its end, so no expected exit code can match such a
// run.
struct Run {
    int code = -1;
    QString out, err;
};

// Blocks until the tool exits, then takes each output stream whole and decodes it as UTF-8. The
// caller's environment is passed on except for the changes made here; the names in `unset` go
// first, so listing LANG there would have no effect.
Run runCli(const QStringList& args, const QString& lang = QStringLiteral("C.UTF-8"),
           const QStringList& unset = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : unset)
        env.remove(name);
    env.insert(QStringLiteral("LANG"), lang);
    // LC_ALL outranks LANG, and LANGUAGE can redirect translations: inherited from the developer's
    // shell, either could defeat the `lang` a test asks for.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LANGUAGE"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PROGRAMMER_CLI_PATH), args);
    // False when the tool failed to start as well as after 30 s; a process still running is killed
    // as `process` is destroyed.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestCliMessages : public QObject {
    Q_OBJECT
private slots:
    void impossibleClock_data();
    void impossibleClock();
    void quietProbe();
    void russianWhateverTheLocale_data();
    void russianWhateverTheLocale();
    void sheetSaysNothingInEnglish();
};

void TestCliMessages::impossibleClock_data() {
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("out");
    QTest::newRow("text") << false << "день недели 9, 25:61:99\n";
    QTest::newRow("json") << true
                          << "{\"weekday\":9,\"hour\":25,\"minute\":61,\"second\":99,"
                             "\"valid\":false}\n";
}

void TestCliMessages::impossibleClock() {
    QFETCH(bool, json);
    QFETCH(QString, out);
    // The values are weekday, hour, minute and second, each out of range; both rows expect them
    // back unchanged: 9, then 25:61:99.
    EmulatorProcess emulator({QStringLiteral("--clock"), QStringLiteral("9,25,61,99")});
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));
    QStringList args{"clock", "get", "--port", emulator.portName()};
    if (json)
        args << "--json";
    const Run run = runCli(args);
    // The command fails with 3 and still prints what it read: the values go to stdout, the
    // complaint and the command that sets the clock to stderr.
    QCOMPARE(run.code, 3);
    QCOMPARE(run.out, out);
    QVERIFY2(run.err.contains(QStringLiteral("часы устройства неверны")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("programmer-cli clock set")), qPrintable(run.err));
}

void TestCliMessages::quietProbe() {
    EmulatorProcess emulator;
    QVERIFY(emulator.isReady());
    const Run quiet = runCli({"probe", "--port", emulator.portName(), "--quiet"});
    QCOMPARE(quiet.code, 0);
    QCOMPARE(quiet.out, QString());
    QCOMPARE(quiet.err, QString());

    // Without --quiet this time, against a device that doesn't answer: stdout must stay empty.
    EmulatorProcess silent({QStringLiteral("--silent")});
    QVERIFY(silent.isReady());
    const Run failed = runCli({"probe", "--port", silent.portName()});
    QCOMPARE(failed.code, 3);
    QCOMPARE(failed.out, QString());
    // Exactly one, so a failure reported twice also fails the test.
    QCOMPARE(failed.err.count(QStringLiteral("не ответило")), 1);
}

void TestCliMessages::russianWhateverTheLocale_data() {
    QTest::addColumn<QString>("lang");
    QTest::newRow("C") << "C";
    QTest::newRow("ru_RU.UTF-8") << "ru_RU.UTF-8";
}

void TestCliMessages::russianWhateverTheLocale() {
    QFETCH(QString, lang);
    const Run help = runCli({"--help"}, lang);
    QCOMPARE(help.code, 0);
    QVERIFY2(help.out.startsWith(QStringLiteral("Использование:")), qPrintable(help.out));
    QVERIFY(help.out.contains(QStringLiteral("Параметры:")));
    // These are the English phrases of Qt's own command line parser, which show up where its texts
    // are left untranslated.
    QVERIFY(!help.out.contains(QStringLiteral("Usage:")));
    QVERIFY(!help.out.contains(QStringLiteral("Displays help")));

    QTemporaryDir dir;
    // none.json is never created, so the error comes from opening the input; its system wording
    // must be Russian too.
    const Run missing =
        runCli({"encode", dir.filePath("none.json"), "-o", dir.filePath("x.cff")}, lang);
    QCOMPARE(missing.code, 2);
    QVERIFY2(missing.err.contains(QStringLiteral("нет такого файла или каталога")),
             qPrintable(missing.err));
    QVERIFY(!missing.err.contains(QStringLiteral("No such file")));
}

// As root or from a service there is no XDG_RUNTIME_DIR: the sheet is drawn all the same,
// and stderr holds none of Qt's notes about it.
void TestCliMessages::sheetSaysNothingInEnglish() {
    QTemporaryDir dir;
    QFile source(dir.filePath("site.cff"));
    QVERIFY(source.open(QIODevice::WriteOnly) && source.write(QByteArray(256, '\0')) == 256);
    // Closing flushes QFile's buffer; before that the tool could find the file short of its 256
    // bytes.
    source.close();
    const Run sheet = runCli({"sheet", source.fileName(), "-o", dir.filePath("site.pdf")},
                             QStringLiteral("C.UTF-8"), {QStringLiteral("XDG_RUNTIME_DIR")});
    QCOMPARE(sheet.code, 0);
    QCOMPARE(sheet.err, QString());
    // The size is 0 for a missing file too, so this one check covers both no sheet and an empty
    // one.
    QVERIFY(QFileInfo(dir.filePath("site.pdf")).size() > 0);
}

QTEST_GUILESS_MAIN(TestCliMessages)
#include "tst_cli_messages.moc"

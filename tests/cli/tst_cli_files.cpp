// The commands on configurations without a device (dump, diff), run in-process, and the
// files and streams every command refuses.

#include "cli_runner.h"

#include "support/special_files.h"
#include "support/test_files.h"

#include "image/captions.h"
#include "image/codec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace programmer;
using namespace programmer::cli;

namespace {

// The bytes are copied, so the array stays valid after a temporary image passed in is gone. The
// length comes from the image itself, which makes every file written here a full image.
QByteArray bytesOf(const image::Image& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

} // namespace

// Each test writes its input into a fresh folder, runs the tool through runTool() and judges it by
// exit status, stdout and stderr. The statuses told apart are 0 for success or equal settings, 1
// for settings that differ and 2 for input that is refused. Findings belong on stdout and
// explanations on stderr, so many checks look at both streams.
class TestCliFiles : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. Assigning the
    // new folder destroys the previous QTemporaryDir, which deletes its folder, so no file of one
    // row can be seen by the next.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // The initial form, page by page under the window's tab captions, in the window's order.
    void dumpListsTheTenPagesInOrder() {
        QVERIFY(writeFile(path("form.cff"), bytesOf(image::encode(image::Settings{}))));
        const CliRun run = runTool({"dump", path("form.cff")});
        QCOMPARE(run.code, 0);
        QStringList pages;
        // Captions start in the first column and the lines below them with a space, so the indent
        // alone tells them apart. Splitting also yields an empty piece after the last newline,
        // which isEmpty() drops.
        for (const QString& line : QString::fromUtf8(run.out).split('\n'))
            if (!line.isEmpty() && !line.startsWith(' '))
                pages << line;
        QStringList expected;
        // The caption is passed with its length, so the conversion does not depend on a
        // terminating zero. Comparing whole lists then catches a missing, extra or misplaced page
        // alike.
        for (int page = 0; page < image::captions::kPageCount; ++page)
            expected << QString::fromUtf8(image::captions::page(page).data(),
                                          qsizetype(image::captions::page(page).size()));
        QCOMPARE(pages, expected);
        QVERIFY(run.out.contains("Вход 1"));
    }

    // Bytes that no setting reads differ; the settings are equal, and the tool says that
    // the images are not.
    void settingsEqualDespiteReservedBytes() {
        image::Image a = image::encode(image::Settings{});
        image::Image b = a;
        // The case rests on two conditions: no setting may read byte 250, and encode() must have
        // put something other than 0x77 there. Otherwise a control would be reported, or there
        // would be no differing byte to count.
        b[250] = 0x77;
        QVERIFY(writeFile(path("a.cff"), bytesOf(a)));
        QVERIFY(writeFile(path("b.cff"), bytesOf(b)));
        // Equal settings mean status 0 in both forms. The remark about the images has to stay on
        // stderr, because with --json stdout must remain a valid document, here the empty array.
        for (const bool json : {false, true}) {
            QStringList args{"diff", path("a.cff"), path("b.cff")};
            if (json)
                args << "--json";
            const CliRun run = runTool(args);
            QCOMPARE(run.code, 0);
            QCOMPARE(run.out, json ? QByteArray("[]\n") : QByteArray());
            QVERIFY2(run.err.contains("настройки совпадают") && run.err.contains("1 байт"),
                     run.err.constData());
        }
    }

    // One control changed (in a settings file against a .cff): reported by its name, its
    // captions and both values.
    void changedControlIsReported() {
        QVERIFY(writeFile(path("a.cff"), bytesOf(image::encode(image::Settings{}))));
        // The settings file names a single control. Exactly one difference can come out only if
        // the controls it leaves out take the same initial values as image::Settings{} in a.cff.
        QVERIFY(writeFile(path("b.json"), R"({"P2_l_h": "700"})"));
        const CliRun text = runTool({"diff", path("a.cff"), path("b.json")});
        QCOMPARE(text.code, 1);
        const QStringList lines = QString::fromUtf8(text.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith("P2_l_h (Вход 2 › ") && lines[0].contains("700"),
                 qPrintable(lines[0]));

        const CliRun json = runTool({"diff", path("a.cff"), path("b.json"), "--json"});
        QCOMPARE(json.code, 1);
        const QJsonArray array = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(array.size(), 1);
        const QJsonObject entry = array.first().toObject();
        QCOMPARE(entry.value("control").toString(), QStringLiteral("P2_l_h"));
        QCOMPARE(entry.value("page").toString(), QStringLiteral("Вход 2"));
        QVERIFY(entry.value("caption").toString().startsWith(QStringLiteral("Вход 2 › ")));
        QCOMPARE(entry.value("b").toString(), QStringLiteral("700"));
        // Only the type is checked: the initial value of this control is not fixed by the test, so
        // a changed default does not break it.
        QVERIFY(entry.value("a").isString());
    }

    // FIFOs, device nodes, folders, links to them and link loops, as every file a command
    // reads or writes: refused at once, nothing changed.
    // The ports command lists what the system lists, as text and as JSON; no device is asked.
    void portsListsWhatTheSystemHas() {
        // This list takes the place of the system's own, so the result does not depend on the
        // machine running the test. One port has every field filled; the other lacks the texts and
        // both ids, to show how gaps are printed.
        const auto lister = [] {
            return QList<link::PortInfo>{
                {"ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI", 0x0403, 0x6001},
                {"ttyS0", "/dev/ttyS0", "", "", "", std::nullopt, std::nullopt}};
        };
        const CliRun plain = runTool({"ports"}, lister);
        QCOMPARE(plain.code, 0);
        // Six fields separated by five tabs. The ids are joined as four-digit hexadecimal numbers,
        // so 0x0403 and 0x6001 give "0403:6001" with the leading zero kept. The second port keeps
        // all five tabs although its last four fields are empty, so a script can still split by
        // position.
        QCOMPARE(plain.out, QByteArray("ttyUSB0\t/dev/ttyUSB0\tFT232R USB UART\tFTDI\tA50285BI\t"
                                       "0403:6001\nttyS0\t/dev/ttyS0\t\t\t\t\n"));
        const CliRun json = runTool({"ports", "--json"}, lister);
        QCOMPARE(json.code, 0);
        // Parsing and printing again removes the tool's own spacing and puts the keys in
        // alphabetical order, so only content is compared. A missing id must be null, while a
        // missing text is an empty string.
        const QByteArray compact = QJsonDocument::fromJson(json.out).toJson(QJsonDocument::Compact);
        QCOMPARE(compact, QByteArray(R"([{"description":"FT232R USB UART","manufacturer":"FTDI",)"
                                     R"("name":"ttyUSB0","path":"/dev/ttyUSB0","productId":"6001",)"
                                     R"("serialNumber":"A50285BI","vendorId":"0403"},)"
                                     R"({"description":"","manufacturer":"","name":"ttyS0",)"
                                     R"("path":"/dev/ttyS0","productId":null,"serialNumber":"",)"
                                     R"("vendorId":null}])"));
        // With no ports the text form prints nothing at all, not even a heading.
        QCOMPARE(runTool({"ports"}, [] { return QList<link::PortInfo>{}; }).out, QByteArray());
    }

    // In a command "@S" stands for the special file and "@D" for the folder. Each kind of special
    // file is tried in five roles: input and output of encode, input and --onto of decode, and
    // input of dump. The rows after the loop use ordinary files with bad contents, so their name
    // is empty.
    void specialFilesAreRefused_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        for (const SpecialFile& kind : specialFileKinds()) {
            const QString n = kind.name;
            QTest::addRow("encode from %s", qPrintable(n))
                << QStringList{"encode", "@S", "-o", "@D/out.cff"} << n << kind.reason;
            QTest::addRow("encode to %s", qPrintable(n))
                << QStringList{"encode", "@D/s.json", "-o", "@S"} << n << kind.reason;
            QTest::addRow("decode %s", qPrintable(n))
                << QStringList{"decode", "@S"} << n << kind.reason;
            QTest::addRow("decode onto %s", qPrintable(n))
                << QStringList{"decode", "@D/form.cff", "--onto", "@S"} << n << kind.reason;
            QTest::addRow("dump %s", qPrintable(n))
                << QStringList{"dump", "@S"} << n << kind.reason;
        }
        QTest::addRow("settings file of 2 MB")
            << QStringList{"encode", "@D/big.json", "-o", "@D/out.cff"} << QString() << "1048576";
        QTest::addRow("settings with a key twice")
            << QStringList{"encode", "@D/twice.json", "-o", "@D/out.cff"} << QString() << "дважды";
        // The key in the file has 500 letters. The pattern needs at least sixty of them directly
        // before the ellipsis, so a message quoting the whole key does not match.
        QTest::addRow("a long unknown key is cut")
            << QStringList{"encode", "@D/long.json", "-o", "@D/out.cff"} << QString()
            << QString(60, 'k') + "…";
    }
    void specialFilesAreRefused() {
        QFETCH(QStringList, command);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QVERIFY(makeSpecialFiles(m_dir->path()));
        QVERIFY(writeFile(path("s.json"), "{}"));
        QVERIFY(writeFile(path("form.cff"), bytesOf(image::encode(image::Settings{}))));
        // Spaces between the braces keep this an empty but valid JSON object, so its size is the
        // only ground for refusing it.
        QVERIFY(writeFile(path("big.json"), "{" + QByteArray(2 * 1024 * 1024, ' ') + "}"));
        QVERIFY(writeFile(path("twice.json"), R"({"Tr_len": "5", "Tr_len": "6"})"));
        QVERIFY(writeFile(path("long.json"), "{\"" + QByteArray(500, 'k') + "\": 1}"));
        for (QString& word : command)
            word.replace("@S", path(name)).replace("@D", m_dir->path());
        // Taken after all the files exist and just before the run. The comparison at the end
        // therefore fails if the command creates out.cff, leaves a temporary file behind or alters
        // an existing entry that the state records.
        const QStringList before = folderState(m_dir->path());

        const CliRun run = runTool(command);

        QCOMPARE(run.code, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(QString::fromUtf8(run.err).contains(reason), run.err.constData());
        QCOMPARE(folderState(m_dir->path()), before);
    }

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Held by pointer so that init() can replace the folder. It is null until init() has run, so
    // path() must not be called earlier.
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_cli_files.moc"

// programmer-cli sheet, run as a process the way a user runs it: a PDF, a PNG per page, and
// clear refusals that leave an existing file as it was.

#include "sheet_fixture.h"

#include "test_files.h"

#include "image/codec.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace programmer;
using namespace sheet_fixture;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray err;
};

Run runSheet(const QStringList& args, const QString& folder) {
    QProcess cli;
    cli.setWorkingDirectory(folder);
    cli.start(QStringLiteral(PROGRAMMER_CLI_PATH), QStringList{QStringLiteral("sheet")} + args);
    if (!cli.waitForFinished(30'000) || cli.exitStatus() != QProcess::NormalExit)
        return {};
    return {cli.exitCode(), cli.readAllStandardError()};
}

QByteArray bytesOf(const image::Image& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

} // namespace

class TestCliSheet : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(m_dir.filePath("site.json"),
                          R"({"P2_act_l": 1, "Alrm1_en": true, "Alrm1_t": "07:30",
                              "Alrm1_d1": true})"));
        QVERIFY(writeFile(m_dir.filePath("full.cff"), bytesOf(image::encode(fullSettings()))));
    }

    void pdfOfASettingsFile() {
        const Run run = runSheet({"site.json", "-o", "site.pdf"}, m_dir.path());
        QCOMPARE(run.exitCode, 0);
        const QByteArray pdf = readFile(m_dir.filePath("site.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Источник: site.json"), qPrintable(text));
        QVERIFY(text.contains("Переход 1-->0 на время 100 ms: Перейти в режим \"стоп\""));
        QVERIFY(text.contains("Будильник 1 (07:30; Пн)"));
    }

    // One picture per page: FILE.png, FILE-2.png, ...
    void pngPerPage() {
        const Run run = runSheet({"full.cff", "-o", "full.png"}, m_dir.path());
        QCOMPARE(run.exitCode, 0);
        const int pages = sheet::SheetDocument(sheetOf(fullSettings())).pageCount();
        QVERIFY(pages > 1);
        for (int page = 1; page <= pages; ++page) {
            const QString name =
                page == 1 ? QStringLiteral("full.png") : QStringLiteral("full-%1.png").arg(page);
            const QImage picture(m_dir.filePath(name));
            QVERIFY2(!picture.isNull(), qPrintable(name));
            QCOMPARE(picture.size(), QSize(1240, 1754)); // A4 at 150 dpi
        }
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("full-%1.png").arg(pages + 1))));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output") << QStringList{"site.json"} << 2 << "-o FILE.pdf";
        QTest::newRow("neither pdf nor png")
            << QStringList{"site.json", "-o", "kept.txt"} << 2 << "-o FILE.pdf";
        QTest::newRow("missing source")
            << QStringList{"missing.cff", "-o", "kept.pdf"} << 2 << "missing.cff";
        QTest::newRow("output is a folder")
            << QStringList{"site.json", "-o", "folder.pdf"} << 2 << "folder.pdf";
        QTest::newRow("folder missing")
            << QStringList{"site.json", "-o", "nowhere/site.pdf"} << 2 << "nowhere";
    }
    // Nothing is written and an earlier file stays as it was.
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QVERIFY(writeFile(m_dir.filePath("kept.pdf"), "old"));
        QVERIFY(writeFile(m_dir.filePath("kept.txt"), "old"));
        QVERIFY(QDir(m_dir.path()).mkpath("folder.pdf"));
        const Run run = runSheet(args, m_dir.path());
        QCOMPARE(run.exitCode, code);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        QCOMPARE(readFile(m_dir.filePath("kept.pdf")), QByteArray("old"));
        QCOMPARE(readFile(m_dir.filePath("kept.txt")), QByteArray("old"));
        QVERIFY(QFileInfo(m_dir.filePath("folder.pdf")).isDir());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestCliSheet)
#include "tst_cli_sheet.moc"

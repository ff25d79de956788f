// programmer-cli sheet, run as a process the way a user runs it: a PDF, a PNG per page, and
// clear refusals that leave an existing file as it was.

#include "sheet_fixture.h"

#include "special_files.h"
#include "test_files.h"

#include "image/codec.h"
#include "sheet/page_pictures.h"
#include "sheet/sheet_texts.h"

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

    // Every number box out of range: the box of values the device will not hold runs over
    // pages, its heading again on each page it goes on to, and every value it lists is in
    // the PDF.
    void everyUnheldValueIsPrinted() {
        const image::Settings over = everyNumberBoxAt("99999");
        const QList<sheet::UnheldValue> unheld = sheet::unheldValuesOf(over);
        image::Settings initial;
        qsizetype numberBoxes = 0;
        for (const image::ControlRef& control : image::controlsOf(initial))
            numberBoxes += std::holds_alternative<std::string*>(control.value) && !control.accepts;
        QCOMPARE(unheld.size(), numberBoxes);
        QVERIFY(writeFile(m_dir.filePath("over.json"), QByteArray::fromStdString(image::settingsJson(over))));

        const Run run = runSheet({"over.json", "-o", "over.pdf"}, m_dir.path());
        QCOMPARE(run.exitCode, 0);
        const QString text = pdfText(readFile(m_dir.filePath("over.pdf")));
        QVERIFY(!text.isEmpty());
        for (const sheet::UnheldValue& v : unheld) {
            const QString line =
                folded(sheet::texts::unheldLine(v.captions, v.text, v.held, v.reason));
            QVERIFY2(text.contains(line), qPrintable(QStringLiteral("missing «%1»").arg(line)));
        }
        QVERIFY(text.contains(sheet::texts::continued(sheet::texts::unheldHeading())));
        // The rest of the sheet follows the box.
        QVERIFY(text.indexOf(unheld.last().captions) < text.indexOf("Состояния устройства"));
        QVERIFY(text.contains("Будильник 5"));
    }

    // A PNG run leaves only its own pages: the pages of an earlier, longer sheet go, and
    // whatever the program did not make stays, however it is named.
    void pngPagesOfOneRunOnly() {
        QCOMPARE(runSheet({"full.cff", "-o", "pg.png"}, m_dir.path()).exitCode, 0);
        const int pages = sheet::SheetDocument(sheetOf(fullSettings())).pageCount();
        const QString lastPage = QStringLiteral("pg-%1.png").arg(pages);
        QVERIFY(sheet::isSheetPagePicture(readFile(m_dir.filePath(lastPage))));

        // Bystanders named like later pages: a picture of someone else's, a link to one of
        // our pages, a FIFO (never opened: the run would hang) and a page of ours under a
        // name the program never writes.
        QDir dir(m_dir.path());
        QVERIFY(QImage(8, 8, QImage::Format_Grayscale8).save(dir.filePath("pg-21.png")));
        QVERIFY(QFile::copy(dir.filePath(lastPage), dir.filePath("ours.png")));
        QVERIFY(QFile::link("ours.png", dir.filePath("pg-22.png")));
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pg-23.png")).constData(), 0644) == 0);
        QVERIFY(QFile::copy(dir.filePath(lastPage), dir.filePath("pg-024.png")));
        const QStringList bystanders{"ours.png", "pg-21.png", "pg-22.png", "pg-23.png",
                                     "pg-024.png"};
        const auto stateOf = [&](const QStringList& names) {
            QStringList state;
            for (const QString& line : folderState(m_dir.path()))
                if (names.contains(line.section(' ', 0, 0)))
                    state << line;
            return state;
        };
        const QStringList before = stateOf(bystanders);
        QCOMPARE(before.size(), bystanders.size());

        const Run run = runSheet({"site.json", "-o", "pg.png"}, m_dir.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(!run.err.contains("programmer-cli:"), run.err.constData());
        QVERIFY(sheet::isSheetPagePicture(readFile(dir.filePath("pg.png"))));
        for (int page = 2; page <= pages; ++page)
            QVERIFY2(!QFileInfo::exists(dir.filePath(QStringLiteral("pg-%1.png").arg(page))),
                     qPrintable(QString::number(page)));
        QCOMPARE(stateOf(bystanders), before);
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
        QTest::newRow("a later page's name is a folder")
            << QStringList{"full.cff", "-o", "kept.png"} << 2 << "kept-2.png";
        QTest::newRow("a later page's name is the source")
            << QStringList{"source-2.png", "-o", "source.png"} << 2 << "source-2.png";
    }
    // Nothing is written and an earlier file stays as it was.
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QVERIFY(writeFile(m_dir.filePath("kept.pdf"), "old"));
        QVERIFY(writeFile(m_dir.filePath("kept.txt"), "old"));
        QVERIFY(writeFile(m_dir.filePath("kept.png"), "old"));
        QVERIFY(QDir(m_dir.path()).mkpath("folder.pdf"));
        QVERIFY(QDir(m_dir.path()).mkpath("kept-2.png"));
        const QByteArray source = bytesOf(image::encode(fullSettings()));
        QVERIFY(writeFile(m_dir.filePath("source-2.png"), source));
        const Run run = runSheet(args, m_dir.path());
        QCOMPARE(run.exitCode, code);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        QCOMPARE(readFile(m_dir.filePath("kept.pdf")), QByteArray("old"));
        QCOMPARE(readFile(m_dir.filePath("kept.txt")), QByteArray("old"));
        QCOMPARE(readFile(m_dir.filePath("kept.png")), QByteArray("old"));
        QCOMPARE(readFile(m_dir.filePath("source-2.png")), source);
        QVERIFY(!QFileInfo::exists(m_dir.filePath("source.png")));
        QVERIFY(QFileInfo(m_dir.filePath("folder.pdf")).isDir());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestCliSheet)
#include "tst_cli_sheet.moc"

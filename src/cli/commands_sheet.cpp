// The configuration sheet of a source as a PDF or as PNG pictures, one per page.

#include "commands.h"
#include "file_report.h"

#include "sources.h"

#include "file/config_file.h"
#include "sheet/sheet_document.h"
#include "sheet/sheet_model.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace programmer::cli {

namespace {

const QString kPdf = QStringLiteral("pdf");
const QString kPng = QStringLiteral("png");

// The picture of page `page` (1-based): FILE.png, FILE-2.png, ...
QString pagePictureName(const QString& path, int page) {
    if (page == 1)
        return path;
    const qsizetype dot = path.size() - kPng.size() - 1;
    return QStringLiteral("%1-%2%3").arg(path.left(dot)).arg(page).arg(path.mid(dot));
}

} // namespace

int sheetCommand(Invocation& call) {
    const QString output = call.value(QStringLiteral("output"));
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (output.isEmpty())
        return call.usage(
            QStringLiteral("sheet: не задан выходной файл (-o FILE.pdf или -o FILE.png)"));
    if (suffix != kPdf && suffix != kPng)
        return call.usage(QStringLiteral("sheet: «%1»: лист пишется в PDF или PNG "
                                         "(-o FILE.pdf или -o FILE.png)")
                              .arg(output));
    // Text needs the fonts of a QGuiApplication; the tool makes one for this command.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        call.console.error(QStringLiteral("sheet: нет доступа к шрифтам (нужен QGuiApplication)"));
        return kBadInput;
    }
    // Settings are drawn as the device will hold them, with the values it will hold
    // differently listed on the sheet rather than refused.
    QList<sheet::UnheldValue> unheld;
    if (isSettingsFile(call.args[0])) {
        image::Settings settings;
        if (const QString error = loadSettingsFile(call.args[0], settings); !error.isEmpty()) {
            call.console.error(error);
            return kBadInput;
        }
        unheld = sheet::unheldValuesOf(settings);
    }
    const Source source = loadSource(call.console, call.args[0], call.session(), Unheld::Silently);
    if (!source.image)
        return source.code;

    const sheet::SheetHead head{call.args[0], call.console.env().now(),
                                QStringLiteral(PROGRAMMER_VERSION)};
    const sheet::SheetDocument document(sheet::buildSheet(*source.image, {}, head, unheld));
    if (suffix == kPdf) {
        return fileOk(call.console, file::saveBytes(output, document.pdf())) ? kSuccess : kBadInput;
    }
    const QList<QByteArray> pages = document.pngs();
    for (int page = 1; page <= pages.size(); ++page) {
        if (!fileOk(call.console, file::saveBytes(pagePictureName(output, page), pages[page - 1])))
            return kBadInput;
    }
    return kSuccess;
}

} // namespace programmer::cli

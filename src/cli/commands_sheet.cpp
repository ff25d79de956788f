// The configuration sheet of a source as a PDF or as PNG pictures, one per page.

#include "commands.h"
#include "file_report.h"

#include "sources.h"
#include "words_text.h"

#include "file/config_file.h"
#include "file/file_access.h"
#include "file/file_identity.h"
#include "file/file_messages.h"
#include "file/native_path.h"
#include "sheet/page_pictures.h"
#include "sheet/sheet_document.h"
#include "sheet/sheet_model.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <optional>

namespace programmer::cli {

namespace {

const QString kPdf = QStringLiteral("pdf");
const QString kPng = QStringLiteral("png");

// Whether `path` names the file the sheet is drawn from, under any name.
bool namesSource(const QString& source, const QString& path) {
    const std::optional<file::FileIdentity> sourceFile = file::identityOf(file::nativePath(source));
    const std::optional<file::FileIdentity> file = file::identityOf(file::nativePath(path));
    return sourceFile && file && sourceFile->sameAs(*file);
}

// A picture per page, each saved whole or not at all, then the pages an earlier run left
// beyond this run's last one removed, so that the folder holds the pages of one sheet only.
// Every name is checked before the first page is written: a name that cannot take a page
// (a folder, a FIFO) or that names the source stops the run with the files as they were.
int savePagePictures(Console& console, const QString& source, const QString& output,
                     const QList<QByteArray>& pages) {
    const QStringList earlier = sheet::earlierPagePictures(output, int(pages.size()));
    QStringList names;
    for (int page = 1; page <= pages.size(); ++page)
        names << sheet::pagePictureName(output, page);
    for (const QString& name : names) {
        if (const file::Result<void> checked = file::checkWriteTarget(file::nativePath(name));
            !checked) {
            console.error(QString::fromStdString(
                file::saveFailedMessage(name.toStdString(), checked.error())));
            return kBadInput;
        }
    }
    // The first page is the output itself, which the argument checks have seen to.
    for (const QString& name : names.mid(1) + earlier) {
        if (namesSource(source, name)) {
            console.error(words::text(words::kSameFileTwice)
                              .arg(words::text(words::kRoleOutputFile), name,
                                   words::text(words::kRoleInputFile), source));
            return kBadInput;
        }
    }
    for (int page = 0; page < pages.size(); ++page) {
        if (!fileOk(console, file::saveBytes(names[page], pages[page])))
            return kBadInput;
    }
    int code = kSuccess;
    for (const QString& stale : earlier) {
        QFile picture(stale);
        if (!picture.remove()) {
            console.error(
                words::text(words::kStalePageNotRemoved).arg(stale, picture.errorString()));
            code = kBadInput;
        }
    }
    return code;
}

} // namespace

int sheetCommand(Invocation& call) {
    const QString output = call.value(QStringLiteral("output"));
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (output.isEmpty())
        return call.usage(words::text(words::kSheetWithoutOutput));
    if (suffix != kPdf && suffix != kPng)
        return call.usage(words::text(words::kSheetKindRefused).arg(output));
    // Text needs the fonts of a QGuiApplication; the tool makes one for this command.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        call.console.error(words::text(words::kSheetWithoutFonts));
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
    return savePagePictures(call.console, call.args[0], output, document.pngs());
}

} // namespace programmer::cli

/*
 * Builds the configuration sheet from the form and shows it in a print preview. formSheet passes
 * the sheet builder both the encoded image and the settings as typed, and open wraps the finished
 * sheet in a document that the dialog has painted on request. open returns while the dialog is
 * still up, so the paint handler shares ownership of what the dialog uses.
 */
#include "sheet_preview.h"

#include "image/codec.h"
#include "sheet/sheet_document.h"
#include "sheet/sheet_texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include <memory>

namespace programmer::app {

void PrintPreview::open(QWidget* parent, const sheet::Sheet& sheet) {
    // The printer lives as long as the dialog: the connection that holds it goes with it.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setFullPage(true);
    printer->setDocName(sheet.title);
    auto document = std::make_shared<sheet::SheetDocument>(sheet);
    auto* dialog = new QPrintPreviewDialog(printer.get(), parent);
    dialog->setObjectName(QStringLiteral("SheetPreview"));
    dialog->setWindowTitle(sheet.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [printer, document](QPrinter* target) {
                         // The preview asks for painting again when its settings change, so the
                         // full-page mode is set on every request.
                         target->setFullPage(true);
                         document->paint(*target);
                     });
    dialog->open();
}

sheet::Sheet formSheet(const image::Settings& form, const QDateTime& now) {
    const sheet::SheetHead head{sheet::texts::windowForm(), now,
                                QCoreApplication::applicationVersion()};
    return sheet::buildSheet(image::encode(form), form, head, sheet::unheldValuesOf(form));
}

QAction* addSheetAction(QWidget* window, QWidget* pages) {
    auto* action = new QAction(sheet::texts::title() + QStringLiteral("…"), window);
    action->setObjectName(QStringLiteral("SheetAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    action->setShortcutContext(Qt::WindowShortcut);
    // Being the action's parent does not make the shortcut work: the action must be added to a
    // widget. Adding it to the pages as well fills their context menu, which ActionsContextMenu
    // builds from the widget's own actions.
    window->addAction(action);
    pages->addAction(action);
    pages->setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

} // namespace programmer::app

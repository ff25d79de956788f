#pragma once

#include "image/settings.h"
#include "sheet/sheet_model.h"

#include <QDateTime>

class QAction;
class QWidget;

namespace programmer::app {

// Where the window sends the configuration sheet of its form. Tests put their own
// implementation here to see the request without a dialog.
class SheetPreview {
public:
    virtual ~SheetPreview() = default;
    // Shows `sheet` and returns at once; the operator prints it or saves it as PDF from there.
    virtual void open(QWidget* parent, const sheet::Sheet& sheet) = 0;
};

// A print preview of the sheet (QPrintPreviewDialog), window-modal, deleted when closed.
class PrintPreview : public SheetPreview {
public:
    void open(QWidget* parent, const sheet::Sheet& sheet) override;
};

// The sheet of the form as it stands: what the device will do once the form is written,
// with the typed values the device will not hold as typed in a box on top.
sheet::Sheet formSheet(const image::Settings& form, const QDateTime& now);

// The entry "Лист настроек…" with the shortcut Ctrl+P, active anywhere in `window` and
// offered in the context menu of `pages`.
QAction* addSheetAction(QWidget* window, QWidget* pages);

} // namespace programmer::app

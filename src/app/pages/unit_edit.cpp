#include "unit_edit.h"

#include "app/widgets.h"

#include <QLineEdit>

namespace pages {

namespace {
constexpr int kUnitGap = 4;
constexpr int kTextDrop = 2; // from an edit box's top to the baseline row of a label
} // namespace

QLineEdit* makeEditWithUnit(QWidget* parent, const QString& name, int x, int y, int width,
                            const std::string& text, const QString& unit) {
    QLineEdit* edit = ui::makeEdit(parent, name, x, y, width, ui::fromUtf8(text));
    ui::makeLabel(parent, unit, x + width + kUnitGap, y + kTextDrop);
    return edit;
}

} // namespace pages

#include "unit_edit.h"

#include "app/widgets.h"

#include <QLineEdit>

namespace programmer::app {

namespace pages {

namespace {
constexpr int kUnitGap = 4;
constexpr int kTextDrop = 2; // from an edit box's top to the baseline row of a label
} // namespace

QLineEdit* makeEditWithUnit(QWidget* parent, const QString& name, int x, int y, int width,
                            const std::string& text, const QString& unit) {
    QLineEdit* edit = app::makeEdit(parent, name, x, y, width, app::fromUtf8(text));
    app::makeLabel(parent, unit, x + width + kUnitGap, y + kTextDrop);
    return edit;
}

} // namespace pages

} // namespace programmer::app

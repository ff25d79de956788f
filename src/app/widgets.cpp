/*
 * Creates form controls at fixed pixel positions, without layouts. Each one is built as a child of
 * the given parent, which owns and deletes it, so callers use the returned pointer only for
 * access.
 */
#include "widgets.h"

#include "named_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace programmer::app {

QString fromUtf8(std::string_view text) {
    // The length is passed because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, const QString& name) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    // The size is fitted to the text once; a longer text set later needs another adjustSize() or
    // it is cut off.
    label->adjustSize();
    label->move(x, y);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const QString& name, int x, int y, int width,
                    const QString& text, int height) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(x, y, width, height);
    return edit;
}

QComboBox* makeCombo(QWidget* parent, const QString& name, int x, int y, int width,
                     const image::ItemList& items, int index) {
    auto* combo = new NamedList(parent);
    combo->setObjectName(name);
    for (const std::string& item : items)
        combo->addItem(fromUtf8(item));
    // Must follow the items, because an empty list has no row to select; -1 leaves the list
    // without a choice.
    combo->setCurrentIndex(index);
    // Take the focus by click or tab only, so that the wheel never selects a list.
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setGeometry(x, y, width, kComboHeight);
    return combo;
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& text, int x, int y,
                     int width) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    check->setGeometry(x, y, width, kCheckHeight);
    return check;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, int x, int y,
                        int width, int height) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(x, y, width, height);
    return button;
}

QFrame* makeBevel(QWidget* parent, const QString& name, int x, int y, int width, int height) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(x, y, width, height);
    // Goes beneath its siblings, so controls of the same parent that lie within the frame stay
    // visible and clickable even if they were created earlier.
    frame->lower();
    return frame;
}

} // namespace programmer::app

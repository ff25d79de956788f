/*
 * Walks the window's widget tree into a flat JSON array, in which each entry names its parent by
 * id, and saves the result through file::saveBytes. An id is the entry's position in the array, so
 * a widget is appended before its children and entries are never removed or reordered. The export
 * shows the window and visits its pages first, because the writer only reads geometry as it
 * stands. Pages take their place from the stack that holds them, other widgets from their own
 * geometry.
 */
#include "layout_export.h"

#include "page_control.h"

#include "file/config_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace programmer::app {

namespace {

// One writer serves one window: add() calls itself down the tree, and the length of the shared
// array gives the next id.
class LayoutWriter {
public:
    QJsonArray widgets;

    // Adds `widget` at `geometry` within the widget `parent` (an id), then what it holds.
    void add(QWidget* widget, int parent, const QRect& geometry, const QString& caption = {}) {
        // With 5 entries written, this widget gets id 5 and lands at position 5, because nothing
        // else is appended before it.
        const int id = int(widgets.size());
        // isHidden() is the widget's own state, so a control is not written as hidden merely
        // because its page is not showing; isEnabled() is also false when a widget above it is
        // disabled.
        QJsonObject entry{{QStringLiteral("id"), id},
                          {QStringLiteral("parent"), parent},
                          {QStringLiteral("name"), widget->objectName()},
                          {QStringLiteral("x"), geometry.x()},
                          {QStringLiteral("y"), geometry.y()},
                          {QStringLiteral("width"), geometry.width()},
                          {QStringLiteral("height"), geometry.height()},
                          {QStringLiteral("hidden"), widget->isHidden()},
                          {QStringLiteral("enabled"), widget->isEnabled()}};
        if (!widget->accessibleName().isEmpty())
            entry.insert(QStringLiteral("accessibleName"), widget->accessibleName());
        if (!widget->toolTip().isEmpty())
            entry.insert(QStringLiteral("toolTip"), widget->toolTip());
        const QList<QWidget*> inside = describe(widget, entry, caption);
        // The array takes a copy, so the entry must be complete here; a later change has to
        // replace it, as addStacked() does.
        widgets.append(entry);
        // Pages hang directly under their owner: the stack between them gets no entry, and
        // describe() returns no children for either kind of owner.
        if (auto* pages = qobject_cast<PageControl*>(widget)) {
            for (int i = 0; i < pages->count(); ++i)
                addStacked(pages->page(i), id, pages->tabText(i), QStringLiteral("page"));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                addStacked(tabs->widget(i), id, tabs->tabText(i), QStringLiteral("tab"));
        } else {
            for (QWidget* child : inside)
                add(child, id, child->geometry());
        }
    }

private:
    // A page of a stack: it fills the stack, whichever page is current (a stack lays out
    // only its current page), within the stack's owner.
    void addStacked(QWidget* page, int owner, const QString& caption, const QString& kind) {
        // A page's own position is relative to the stack, so the stack's is used: a stack at (0,
        // 30) of 400 by 300 gives a page at (0, 30) of 400 by 300.
        const QWidget* stack = page->parentWidget();
        const int before = int(widgets.size());
        add(page, owner, QRect(stack->geometry().topLeft(), stack->size()), caption);
        // The page sits at the position noted before add(), ahead of its descendants. describe()
        // gave it a general kind such as "panel", which is overwritten here; toObject() returns a
        // copy, hence the replace.
        QJsonObject entry = widgets.at(before).toObject();
        entry.insert(QStringLiteral("kind"), kind);
        widgets.replace(before, entry);
    }

    // The kind and the captions of `widget`; returns the widgets it holds that belong to the
    // layout (none for a control, whose inner widgets are its own).
    static QList<QWidget*> describe(QWidget* widget, QJsonObject& entry, const QString& caption) {
        // Writes into the caller's entry; setting a key again replaces its earlier value.
        const auto set = [&entry](const char* key, const QJsonValue& value) {
            entry.insert(QLatin1String(key), value);
        };
        // The order of the casts matters: a QLabel is also a QFrame, so it must be recognised
        // before the general case at the end.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            set("kind", QStringLiteral("button"));
            set("text", button->text());
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            set("kind", QStringLiteral("check"));
            set("text", check->text());
            set("checked", check->isChecked());
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            set("kind", QStringLiteral("list"));
            // The index written below is -1 when no item is chosen, as in an empty list.
            QJsonArray items;
            for (int i = 0; i < list->count(); ++i)
                items.append(list->itemText(i));
            set("items", items);
            set("index", list->currentIndex());
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            set("kind", QStringLiteral("edit"));
            // The name must equal FormBinding::kTextProperty. A property that is set but empty
            // still takes the place of the text; only a box without it falls back to text().
            const QVariant formText = edit->property("formText");
            set("text", formText.isValid() ? formText.toString() : edit->text());
            if (!edit->inputMask().isEmpty())
                set("mask", edit->inputMask());
            if (edit->isReadOnly())
                set("readOnly", true);
        } else if (auto* progress = qobject_cast<QProgressBar*>(widget)) {
            set("kind", QStringLiteral("progress"));
            set("minimum", progress->minimum());
            set("maximum", progress->maximum());
            set("value", progress->value());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            set("kind", QStringLiteral("label"));
            set("text", label->text());
        } else if (qobject_cast<PageControl*>(widget)) {
            set("kind", QStringLiteral("pages"));
        } else if (qobject_cast<QTabWidget*>(widget)) {
            set("kind", QStringLiteral("tabs"));
        } else {
            // A widget of no kind named above ends here and has its direct children written too,
            // so a new control with inner widgets needs a branch of its own above. A group keeps
            // its title even when a caption is passed.
            if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                set("kind", QStringLiteral("group"));
                set("text", group->title());
            } else {
                set("kind", qobject_cast<QFrame*>(widget) ? QStringLiteral("frame")
                                                          : QStringLiteral("panel"));
                if (!caption.isEmpty())
                    set("text", caption);
            }
            return widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        }
        // Replaces a text set above, so a control that is itself a page carries its tab caption.
        if (!caption.isEmpty())
            set("text", caption);
        return {};
    }
};

// Shows every page of every page control and tab widget once, inner ones within each outer
// page, then the page each showed before: a tab widget lays out its pages only while it is
// visible, so a page never shown would have no geometry of its own.
template <typename Tabs, typename PageAt> void showEachPage(Tabs* tabs, PageAt pageAt);

// Descends until it meets a page control or tab widget, then hands over to showEachPage(), which
// calls back here for each page once that page is current.
void showEveryPage(QWidget* widget) {
    if (auto* pages = qobject_cast<PageControl*>(widget))
        showEachPage(pages, [pages](int i) { return pages->page(i); });
    else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
        showEachPage(tabs, [tabs](int i) { return tabs->widget(i); });
    else
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            showEveryPage(child);
}

template <typename Tabs, typename PageAt> void showEachPage(Tabs* tabs, PageAt pageAt) {
    // With three pages and page 1 showing, the order is 0, 1, 2 and then 1 again, so the exported
    // current page is the one the window started with.
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Lets the pending layout of the new page happen before its inner tab widgets are visited,
        // since those need to be visible themselves.
        QApplication::processEvents();
        showEveryPage(pageAt(i));
    }
    tabs->setCurrentIndex(current);
    QApplication::processEvents();
}

} // namespace

QByteArray layoutJson(QWidget& window) {
    LayoutWriter writer;
    // A dialog parented to the window is among its children but is a window of its own, so it is
    // left out.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            writer.add(child, -1, child->geometry());
    // pixelSize() is -1 for a font sized in points, so fontPixels is meaningful only when the
    // window's font is set in pixels.
    const QJsonObject top{{QStringLiteral("window"),
                           QJsonObject{{QStringLiteral("name"), window.objectName()},
                                       {QStringLiteral("title"), window.windowTitle()},
                                       {QStringLiteral("width"), window.width()},
                                       {QStringLiteral("height"), window.height()},
                                       {QStringLiteral("fontPixels"), window.font().pixelSize()}}},
                          {QStringLiteral("widgets"), writer.widgets}};
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

QString exportLayout(QWidget& window, const QString& path) {
    // The window must be visible before its pages are visited, or they would not be laid out. It
    // stays shown afterwards, also when saving fails.
    window.show();
    QApplication::processEvents();
    showEveryPage(&window);
    const auto saved = file::saveBytes(path, layoutJson(window));
    return saved ? QString() : saved.error();
}

} // namespace programmer::app

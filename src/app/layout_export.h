#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace programmer::app {

// The window's layout as data, for another renderer of the same form (the page in the
// browser): every widget with its control name (objectName), kind, geometry within its
// parent, caption(s), items and parent, as UTF-8 JSON. Nothing of the layout is written
// twice: the page draws what the window builds.
//
// {"window": {"name", "title", "width", "height", "fontPixels"},
//  "widgets": [{"id", "parent", "name", "kind", "x", "y", "width", "height", "text",
//               "items", "index", "checked", "hidden", "enabled", "accessibleName", ...}]}
// A widget's "parent" is the "id" of the widget it sits in (-1 for the window). Kinds:
// "pages" (the page control, its "page" children carry the tab caption as text), "tabs" and
// "tab", "group", "frame", "panel", "label", "edit", "list", "check", "button", "progress".
QByteArray layoutJson(QWidget& window);

// Lays the window out at its own size, as it first shows, and writes layoutJson() to `path`
// through the one save path. Returns an error message, or an empty string.
QString exportLayout(QWidget& window, const QString& path);

} // namespace programmer::app

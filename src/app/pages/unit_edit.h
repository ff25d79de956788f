#pragma once

#include <QString>

#include <string>

class QLineEdit;
class QWidget;

namespace programmer::app {

namespace pages {

// An edit box at (x, y) with its unit label just to its right, on the label's text line.
QLineEdit* makeEditWithUnit(QWidget* parent, const QString& name, int x, int y, int width,
                            const std::string& text, const QString& unit);

} // namespace pages

} // namespace programmer::app

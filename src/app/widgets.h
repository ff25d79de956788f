#pragma once

#include "image/items.h"

#include <QString>

#include <string_view>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace programmer::app {

// Small builders for the form's controls. Positions and sizes are pixels within the
// parent, as the form's layout gives them; every control gets its form name as objectName.

inline constexpr int kComboHeight = 21;
inline constexpr int kEditHeight = 21;
inline constexpr int kCheckHeight = 17;

QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, const QString& name = {});
QLineEdit* makeEdit(QWidget* parent, const QString& name, int x, int y, int width,
                    const QString& text, int height = kEditHeight);
// A drop-down list with a choice from its items only.
QComboBox* makeCombo(QWidget* parent, const QString& name, int x, int y, int width,
                     const image::ItemList& items, int index = 0);
QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& text, int x, int y,
                     int width);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, int x, int y,
                        int width, int height);
// A sunken frame.
QFrame* makeBevel(QWidget* parent, const QString& name, int x, int y, int width, int height);

// UTF-8 text (a name or caption of the shared tables, a settings value) as a QString.
QString fromUtf8(std::string_view text);

} // namespace programmer::app

#pragma once

#include "image/settings.h"

#include <QStringList>

#include <vector>

class QWidget;

namespace programmer::app {

// Ties every control of the settings table (image::controlsOf) to its widget on the form,
// found once by objectName: a list to a QComboBox, an edit box to a QLineEdit, a check box
// to a QCheckBox. The form stays the only holder of the settings; read() and write() copy
// them in and out.
class FormBinding {
public:
    // Binds the controls found under `form`. A control without a widget of its kind is a
    // programming error: it is reported with qWarning and listed by problems().
    explicit FormBinding(QWidget* form);

    // The settings as the form holds them now.
    image::Settings read() const;
    // Sets every bound control. Lists are set by index without counting as the operator's
    // choice, so no visibility handler runs.
    void write(const image::Settings& settings) const;

    // The widget of the control at `index` in the table's order; nullptr when missing.
    QWidget* widget(std::size_t index) const { return m_widgets.at(index); }
    std::size_t size() const { return m_widgets.size(); }

    // "name: reason" for each control of the table that has no widget of its kind.
    const QStringList& problems() const { return m_problems; }

    // An edit box with this property is read and written through it instead of its text.
    static constexpr const char* kTextProperty = "formText";

private:
    std::vector<QWidget*> m_widgets; // in table order; nullptr when missing
    QStringList m_problems;
};

} // namespace programmer::app

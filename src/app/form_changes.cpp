/*
 * Each change signal of a bound widget restarts a zero-interval timer, whose timeout compares the
 * form's settings with the last clean ones and reports only when the answer flips.
 */
#include "form_changes.h"

#include "form_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace programmer::app {

FormChanges::FormChanges(const FormBinding& binding, QObject* parent)
    : QObject(parent), m_binding(binding), m_clean(binding.read()), m_timer(new QTimer(this)) {
    // One comparison after a burst of changes (a decode sets every control).
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &FormChanges::check);
    const auto later = [this] { m_timer->start(); };
    for (std::size_t i = 0; i < binding.size(); ++i) {
        QWidget* widget = binding.widget(i);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textChanged, this, later);
        else if (auto* list = qobject_cast<QComboBox*>(widget))
            connect(list, &QComboBox::currentIndexChanged, this, later);
        else if (auto* box = qobject_cast<QCheckBox*>(widget))
            connect(box, &QCheckBox::toggled, this, later);
    }
}

// Stopping the timer drops a check still pending from the changes that led here; the signal goes
// out only if changes had been reported before.
void FormChanges::markClean() {
    m_clean.markClean(m_binding.read());
    m_timer->stop();
    if (m_changed) {
        m_changed = false;
        emit changedChanged(false);
    }
}

// Reads the form afresh, so the answer is current even while a check is pending and m_changed lags
// behind.
bool FormChanges::holdsChanges() const {
    return m_clean.holdsChanges(m_binding.read());
}

void FormChanges::check() {
    const bool changed = holdsChanges();
    if (changed != m_changed) {
        m_changed = changed;
        emit changedChanged(changed);
    }
}

} // namespace programmer::app

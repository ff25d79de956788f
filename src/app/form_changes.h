#pragma once

#include "panel/form_changes.h"

#include <QObject>

class QTimer;

namespace programmer::app {

class FormBinding;

// Knows whether the form holds changes: whether its settings differ from those it held when
// last loaded, saved, read or written (markClean). A change undone by hand is no change.
class FormChanges : public QObject {
    Q_OBJECT
public:
    FormChanges(const FormBinding& binding, QObject* parent);

    // The form as it stands is what was last moved: no changes.
    void markClean();
    // Compares the form with what was last moved, now.
    bool holdsChanges() const;

signals:
    // The form came to hold changes, or no longer does; told once the operator's edit (or a
    // whole decode) is done.
    void changedChanged(bool holdsChanges);

private:
    void check();

    const FormBinding& m_binding;
    panel::CleanForm m_clean;
    bool m_changed = false;
    QTimer* m_timer;
};

} // namespace programmer::app

#pragma once

#include <QObject>
#include <QStringList>

#include "image/settings.h"

class QTimer;

namespace programmer::app {

class FormBinding;

// Marks the edit boxes whose text the device will not hold as typed: a tint of the box's
// background (the layout does not move) and a tooltip that says what the device will hold
// and why. The marks follow every change of an edit box or a check box (an alarm's time
// counts only while the alarm is enabled), once the change has been handled: a decode that
// sets hundreds of boxes is judged once.
class HeldMarks : public QObject {
    Q_OBJECT
public:
    explicit HeldMarks(const FormBinding& binding, QObject* parent = nullptr);

    // Judges the form now.
    void update();

    // The property that a marked box carries (true), for tests and tools.
    static constexpr const char* kMarkedProperty = "heldValueMarked";

private:
    void schedule();

    const FormBinding& m_binding;
    QTimer* m_timer;
};

} // namespace programmer::app

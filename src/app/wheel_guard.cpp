/*
 * Keeps the mouse wheel from changing unfocused input controls by filtering events for the whole
 * application; install() therefore needs an existing application object.
 */
#include "wheel_guard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace programmer::app {

WheelGuard::WheelGuard(QObject* parent) : QObject(parent) {}

WheelGuard* WheelGuard::install(QObject* owner) {
    auto* guard = new WheelGuard(owner);
    QCoreApplication::instance()->installEventFilter(guard);
    return guard;
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const bool guarded = qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                         qobject_cast<QAbstractSpinBox*>(widget);
    if (!guarded || widget->hasFocus())
        return false;
    // Both steps matter: returning true keeps the event from the widget, and leaving it unaccepted
    // lets Qt offer it to the parent, so the page can still scroll.
    event->ignore();
    return true;
}

} // namespace programmer::app

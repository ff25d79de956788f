#pragma once

#include <QObject>

namespace programmer::app {

// Application-wide event filter: a drop-down list, an edit box or a spin box that does not
// have the keyboard focus ignores the mouse wheel, so that scrolling over a page never
// changes a setting by accident.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    explicit WheelGuard(QObject* parent = nullptr);

    // Installs a guard on the application; it lives as long as `owner`.
    static WheelGuard* install(QObject* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace programmer::app

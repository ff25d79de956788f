#include "guard.h"

#include "ui_seams.h"

#include <exception>
#include <stdexcept>

namespace programmer::app {

QString currentErrorMessage() {
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return {};
    }
}

void failCommand(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

bool guarded(UiSeams& seams, QWidget* parent, const std::function<void()>& command) {
    QString message;
    try {
        command();
        return true;
    } catch (...) {
        message = currentErrorMessage();
    }
    // Shown outside the catch block, so that nothing of the failed command is still alive
    // while the operator reads the box.
    seams.showError(parent, message);
    return false;
}

} // namespace programmer::app

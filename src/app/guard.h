#pragma once

#include <QString>

#include <functional>

class QWidget;
namespace programmer::app {

class UiSeams;

// Runs one operator command. An error that escapes it ends the command where it arose and
// is shown in the standard error box; the window then goes on as before.
// Returns false when the command ended that way.
bool guarded(UiSeams& seams, QWidget* parent, const std::function<void()>& command);

// The text the error box shows for the exception being handled: the port's or the
// transfer's own message, what() of any other std::exception, empty for anything else.
QString currentErrorMessage();

} // namespace programmer::app

#pragma once

#include "file/result.h"

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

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

// The window's report of a failed file operation: the command ends there, and the error
// box shows the message, which names the file.
[[noreturn]] void failCommand(const QString& message);

// Ends the command when a file operation failed.
inline void require(const file::Result<void, QString>& result) {
    if (!result)
        failCommand(result.error());
}

// The value of a file operation, or the command ends when it failed.
template <typename T>
requires(!std::is_void_v<T>) T require(file::Result<T, QString>&& result) {
    if (!result)
        failCommand(result.error());
    return std::move(*result);
}

} // namespace programmer::app

/*
 * Decides where the program's text goes and whether a display is there, with one set of functions
 * for Windows and another for other systems.
 */
#include "app/console.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <cstdio>
#include <windows.h>
#endif

namespace programmer::app::console {

#ifdef Q_OS_WIN

namespace {

bool redirected(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    // A file, pipe or console has a known type; such a stream is left as it is.
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void attachToCaller() {
    // AttachConsole fails when the parent has no console, and the streams then stay untouched.
    if (!redirected(STD_OUTPUT_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        if (!redirected(STD_ERROR_HANDLE))
            std::freopen("CONOUT$", "w", stderr);
    }
}

bool displayAvailable() {
    return true;
}

bool rendersOffscreen() {
    return false;
}

#else

void attachToCaller() {}

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool rendersOffscreen() {
    return true;
}

#endif

} // namespace programmer::app::console

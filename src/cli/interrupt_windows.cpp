#include "interrupt_system.h"

#include <windows.h>

namespace programmer::cli::interrupt::system {
namespace {

// The numbers of POSIX's SIGINT and SIGHUP, so that the exit status tells a script the
// same on both systems: 130 for Ctrl-C, 129 for a closed console.
constexpr int kInterrupt = 2;
constexpr int kHangUp = 1;

// How long the handler holds off the end that Windows puts to the process once it returns
// from a closed console, a logoff or a shutdown (Windows itself allows about 5 s): time for
// the command to stop, say what was done and close its files. A process whose command has
// ended exits sooner, and that ends the wait.
constexpr DWORD kCloseGraceMs = 4500;

// Windows calls it on a thread of its own.
BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        count(kInterrupt);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        count(kHangUp);
        ::Sleep(kCloseGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void installHandlers() {
    static const bool installed = ::SetConsoleCtrlHandler(&onConsoleEvent, TRUE) != 0;
    (void)installed;
}

// A poll loop waits on descriptors; the Windows build has none (its station is refused).
int wakeDescriptor() {
    return -1;
}

void drainWake() {}

} // namespace programmer::cli::interrupt::system

#include "interrupt.h"

#include <windows.h>

#include <cstdlib>

namespace programmer::cli::interrupt {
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

std::atomic<bool> g_stop{false};
std::atomic<int> g_first{0};
std::atomic<int> g_count{0};
std::atomic<int> g_stopAt{1};
std::atomic<bool> g_keepStatus{false};

// One event, counted as the POSIX handler counts a signal.
void onEvent(int number) {
    int expected = 0;
    g_first.compare_exchange_strong(expected, number);
    const int n = g_count.fetch_add(1) + 1;
    if (n > g_stopAt.load())
        std::_Exit(128 + g_first.load());
    if (n == g_stopAt.load())
        g_stop.store(true);
}

// Windows calls it on a thread of its own.
BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        onEvent(kInterrupt);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        onEvent(kHangUp);
        ::Sleep(kCloseGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void install(int stopAt) {
    g_stopAt.store(stopAt < 1 ? 1 : stopAt);
    static const bool installed = ::SetConsoleCtrlHandler(&onConsoleEvent, TRUE) != 0;
    (void)installed;
}

const std::atomic<bool>& stopFlag() {
    return g_stop;
}

int firstSignal() {
    return g_first.load();
}

int count() {
    return g_count.load();
}

int exitStatus() {
    return 128 + g_first.load();
}

void keepCommandStatus() {
    g_keepStatus.store(true);
}

bool commandStatusKept() {
    return g_keepStatus.load();
}

int wakeDescriptor() {
    return -1;
}

void reset() {
    g_stop.store(false);
    g_first.store(0);
    g_count.store(0);
    g_keepStatus.store(false);
}

} // namespace programmer::cli::interrupt

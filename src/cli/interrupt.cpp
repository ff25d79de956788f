/*
 * Keeps the signal state in atomics, because system::count() changes it from a signal handler or
 * another thread while the command reads it through the other functions.
 */
#include "interrupt.h"
#include "interrupt_system.h"

#include <cstdlib>

namespace programmer::cli::interrupt {
namespace {

std::atomic<bool> g_stop{false};
std::atomic<int> g_first{0};
std::atomic<int> g_count{0};
std::atomic<int> g_stopAt{1};
std::atomic<bool> g_keepStatus{false};

} // namespace

void system::count(int number) {
    int expected = 0;
    g_first.compare_exchange_strong(expected, number);
    // fetch_add returns the old value, so n is this signal's place. With stopAt 2 and SIGINT (2)
    // first, n = 1 is only counted, n = 2 sets the flag and n = 3 exits with 130.
    const int n = g_count.fetch_add(1) + 1;
    if (n > g_stopAt.load())
        std::_Exit(128 + g_first.load());
    if (n == g_stopAt.load())
        g_stop.store(true);
}

void install(int stopAt) {
    g_stopAt.store(stopAt < 1 ? 1 : stopAt);
    system::installHandlers();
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
    return system::wakeDescriptor();
}

void reset() {
    g_stop.store(false);
    g_first.store(0);
    g_count.store(0);
    g_keepStatus.store(false);
    system::drainWake();
}

} // namespace programmer::cli::interrupt

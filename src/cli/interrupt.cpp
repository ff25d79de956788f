#include "interrupt.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace programmer::cli::interrupt {
namespace {

std::atomic<bool> g_stop{false};
std::atomic<int> g_first{0};
std::atomic<int> g_count{0};
std::atomic<int> g_stopAt{1};
int g_wake[2] = {-1, -1};
std::atomic<bool> g_keepStatus{false};

// Only async-signal-safe calls: atomics, write, _exit.
void onSignal(int number) {
    int expected = 0;
    g_first.compare_exchange_strong(expected, number);
    const int n = g_count.fetch_add(1) + 1;
    if (n > g_stopAt.load())
        ::_exit(128 + g_first.load());
    if (n == g_stopAt.load())
        g_stop.store(true);
    if (g_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
    }
}

} // namespace

void install(int stopAt) {
    g_stopAt.store(stopAt < 1 ? 1 : stopAt);
    if (g_wake[0] < 0 && ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        g_wake[0] = g_wake[1] = -1;
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocking wait returns and looks at the flag
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(number, &action, nullptr);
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
    return g_wake[0];
}

void reset() {
    g_stop.store(false);
    g_first.store(0);
    g_count.store(0);
    g_keepStatus.store(false);
    if (g_wake[0] >= 0) {
        char buffer[64];
        while (::read(g_wake[0], buffer, sizeof buffer) > 0) {
        }
    }
}

} // namespace programmer::cli::interrupt

#include "interrupt_system.h"

#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace programmer::cli::interrupt::system {
namespace {

int g_wake[2] = {-1, -1};

// Only async-signal-safe calls: atomics, write, _Exit.
void onSignal(int number) {
    count(number);
    if (g_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
    }
}

} // namespace

void installHandlers() {
    if (g_wake[0] < 0 && ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        g_wake[0] = g_wake[1] = -1;
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocking wait returns and looks at the flag
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

int wakeDescriptor() {
    return g_wake[0];
}

void drainWake() {
    if (g_wake[0] < 0)
        return;
    char buffer[64];
    while (::read(g_wake[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace programmer::cli::interrupt::system

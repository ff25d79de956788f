// Emulated controller device on a pseudo-terminal. Prints the slave path on one line, then
// answers the one-byte commands of the device protocol until SIGTERM or SIGINT.

#include "device_files.h"
#include "device_loop.h"
#include "device_model.h"
#include "options.h"
#include "pty_line.h"

#include <csignal>
#include <sched.h>
#include <cstdio>
#include <sys/prctl.h>

using namespace programmer::emulator;
namespace file = programmer::file;

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

// SIGTERM and SIGINT stay blocked except while the loop waits; returns the mask to wait
// with, so a stop request interrupts the wait and is never missed just before it.
sigset_t installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a signal interrupts the wait
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGINT);
    return waitMask;
}

// A real device keeps its own time whatever the computer does: its answers, pauses and
// chatter do not come later because the machine is busy. The emulator asks for real-time
// scheduling (the lowest real-time priority, for a process that sleeps nearly always) where
// the user may have it, so that a busy machine delays only the program under test; where it
// may not, it runs as before.
void keepTheDevicesOwnTime() {
    sched_param lowest{};
    lowest.sched_priority = sched_get_priority_min(SCHED_FIFO);
    sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &lowest);
}

void keepTheComputersTime() {
    sched_param normal{};
    sched_setscheduler(0, SCHED_OTHER, &normal);
}

int refuse(const std::string& error) {
    std::fprintf(stderr, "device-emulator: %s\n", error.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options)
        return 2;
    if (options->helpShown)
        return 0;
    const sigset_t waitMask = installSignalHandlers();
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); // precise pacing sleeps
    keepTheDevicesOwnTime();
    prctl(PR_SET_PDEATHSIG, SIGTERM); // a crashed test or tool leaves no emulator behind

    // Every file is checked before the port is named: a bad one ends the emulator at once.
    const file::Result<Memory> memory = loadMemory(options->memoryFile);
    if (!memory)
        return refuse(memory.error());
    if (const file::Result<void> dump = checkDumpTarget(options->dumpFile); !dump)
        return refuse(dump.error());
    ByteLog log;
    if (const file::Result<void> opened = log.open(options->logFile); !opened)
        return refuse(opened.error());

    DeviceModel device(*options, *memory);
    if (!options->dumpFile.empty())
        device.onImageWritten = [&](const Memory& written) {
            if (const file::Result<void> dumped = dumpMemory(options->dumpFile, written); !dumped)
                std::fprintf(stderr, "device-emulator: %s: %s\n", options->dumpFile.c_str(),
                             dumped.error().c_str());
        };

    PtyLine line;
    if (std::string error; !line.open(error)) {
        std::fprintf(stderr, "device-emulator: %s\n", error.c_str());
        return 1;
    }
    // The adapter's latency timer starts as the port is named, so a client can tell where
    // its ticks fall.
    DeviceLoop loop(*options, device, line, log, Clock::now());
    std::printf("%s\n", line.slavePath().c_str());
    std::fflush(stdout);
    const int status = loop.run(g_stop, waitMask);
    // The device's time ends with its loop: what follows (a sanitizer's leak check, which
    // waits on helpers that run at normal priority) runs at normal priority too.
    keepTheComputersTime();
    return status;
}

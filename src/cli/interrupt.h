#pragma once

#include <atomic>

// SIGINT, SIGTERM and SIGHUP in programmer-cli: a command stops its exchanges at the next
// byte, says what was done and exits with 128 + the signal, instead of dying in the middle
// of a device command with its files half-written. On Windows Ctrl-C and Ctrl-Break count
// as SIGINT, and a closed console window (a logoff, a shutdown) as SIGHUP; Windows ends the
// process once the handler returns, so the handler waits a few seconds for the command.
namespace programmer::cli::interrupt {

// Installs the handlers. The `stopAt`-th signal sets stopFlag(), which the links of the
// running exchanges watch; any signal after that ends the process at once with 128 + its
// number. A command stops at the first (stopAt 1); the station lets running writes finish
// at the first and stops them at the second (stopAt 2).
void install(int stopAt = 1);

// The flag the links watch (link::SerialLink::setStopFlag).
const std::atomic<bool>& stopFlag();

// The first signal received, 0 while none has come.
int firstSignal();
// How many signals have come.
int count();

// The exit status for an interrupted command: 128 + the first signal.
int exitStatus();

// A command that answers the signals with an exit status of its own (the station ends with
// a summary and 0 or 3) says so; the tool then keeps that status instead of exitStatus().
void keepCommandStatus();
bool commandStatusKept();

// A descriptor that becomes readable at every signal, for a poll loop or a
// QSocketNotifier that must wake up when one arrives; -1 before install(), and always on
// Windows (the station, which waits on it, is Linux-only).
int wakeDescriptor();

// Forgets the signals received (tests run several commands in one process).
void reset();

} // namespace programmer::cli::interrupt

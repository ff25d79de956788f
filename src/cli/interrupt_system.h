#pragma once

// What interrupt.cpp shares with the unit of each system that receives the signals
// (interrupt_linux.cpp: SIGINT, SIGTERM, SIGHUP; interrupt_windows.cpp: console events).
namespace programmer::cli::interrupt::system {

// Counts one signal: the first is kept, the stop-at-th sets the stop flag, any later one
// ends the process with 128 + the first. Safe inside a signal handler (atomics, _Exit).
void count(int number);

// Installs the system's handlers, once.
void installHandlers();

// The wake-up descriptor (-1 where there is none), and emptying it for reset().
int wakeDescriptor();
void drainWake();

} // namespace programmer::cli::interrupt::system

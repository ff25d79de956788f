#pragma once

// What the tool needs of the system's process around the commands: one unit per system.
namespace programmer::cli {

// Called first thing in main(): the standard streams and the signals that would end the
// tool without a word are set up so that failures are reported as messages instead.
void prepareProcess();

// Whether stderr is a terminal (progress bars are drawn there).
bool stderrIsTerminal();

} // namespace programmer::cli

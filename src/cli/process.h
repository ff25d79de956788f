#pragma once

// What the tool needs of the system's process around the commands: one unit per system.
namespace programmer::cli {

// Called first thing in main(): the standard streams and the signals that would end the
// tool without a word are set up so that failures are reported as messages instead.
void prepareProcess();

// Whether stderr (progress bars are drawn there) and stdout (the outcome lines) are
// terminals.
bool stderrIsTerminal();
bool stdoutIsTerminal();
// The width of the terminal on stderr in characters; 0 when not known.
int stderrColumns();
// Lets the terminal take escape codes (colours, a cursor moved up): the Windows console
// turns them on, a Linux terminal has them.
void enableTerminalEscapes();

} // namespace programmer::cli

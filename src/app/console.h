#pragma once

// Where the window's own text output (--help, --version, messages before the window
// exists) goes, and whether a display is there for the window.
namespace programmer::app::console {

// On Windows the window is a GUI program, which has no console of its own: started from a
// console, its text goes to that console; with its output redirected, to the file or pipe.
// Elsewhere nothing is to be done.
void attachToCaller();

// Whether the system can show windows without the caller choosing a platform: on Linux a
// DISPLAY or WAYLAND_DISPLAY must be set; Windows always has its desktop.
bool displayAvailable();

// Pictures of the pages are drawn without a display where Qt has a platform for that
// (Linux: offscreen); the Windows build draws them on its own desktop, unseen.
bool rendersOffscreen();

} // namespace programmer::app::console

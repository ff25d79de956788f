#pragma once

// The device commands as the page in the browser sees them: the window's Connect,
// Disconnect, clock set, clock query, Write and Read, over the page's serial port object
// (web_serial_port.h), with the link's own waits, guards and messages. One command runs at a
// time; those that talk to the device suspend the module until they end (call them with
// ccall's `async: true`).
//
// Each returns a JSON object whose members say what the page shows, all of them optional:
//   "status"    the status line's text      "detail"  its tooltip
//   "error"     a message for an error box  "connected"  whether the port is now open
//   "done"      the command completed: show "Готово"
// The page's `Module.onLinkByte()`, when set, is called once per image byte moved.
extern "C" {

// Opens the port the page chose (`name` names it in messages) and probes the device.
const char* link_connect(const char* name);
const char* link_disconnect();
const char* link_sync_clock();
const char* link_query_clock();
// Writes the form's image (the page has asked about values the device will not hold).
const char* link_write();
// Reads the device's image onto the form, as a loaded file is.
const char* link_read();
// Stops a running read or write at the next byte. Not a suspending call.
void link_stop();
}

#pragma once

#include "environment.h"

#include "link/serial_link.h"
#include "panel/device_commands.h"

#include <QStringList>

#include <functional>

namespace programmer::cli {

// How a command uses the ports it was given: the trace file, the progress bars.
struct SessionOptions {
    QString tracePath; // empty: no trace
    bool quiet = false;
    // Every port the command opens (its "port:" sources, then its --port values), which
    // names each port's trace file; empty: the ports of the one runOnPorts call.
    QStringList allPorts;
    // Instead of the outcome lines, one JSON object a line per port (portResultJson).
    bool json = false;
};

// The ports a command names: those of its "port:NAME" sources, then those of --port.
QStringList commandPorts(const QStringList& args, const QStringList& ports);

// What a port's work says of it: the few words of the port's line on stdout ("записано",
// "совпадает"), and whether a failure of the port or its exchange ended it (told on stderr;
// the port then has no words of its own).
struct PortOutcome {
    QString text;
    bool stopped = false;
};

// The work done on one open port: it runs the command layer's commands and renders their
// outcomes. Returns the port's exit code.
using PortWork = std::function<int(link::SerialLink& link, int index, PortOutcome& outcome)>;

// The tool's exit status for an outcome of the command layer: 0 done, 1 the device holds
// other bytes than expected, 128 + the signal when the operator stopped it, 3 any other
// failure of the port or the device.
int exitStatusOf(outcomes::Code code);

// A command's outcome that ended the port's work (its port, its link or an exchange failed,
// or the operator stopped it): told on stderr, the port's words and its exit code set; false
// for any other outcome, which the command renders itself.
bool endedBy(Console& console, const link::SerialLink& link, const panel::device::Result& result,
             PortOutcome& outcome, int& code);

// Opens each port (a name or a path), runs `work` on it and closes it. With several ports
// every port runs on its own thread at the same time, one failing device never stopping
// or spoiling the others, and stdout gets one line per port naming it and its outcome.
// A port or device failure is reported on stderr naming the port and gives kDeviceFailure.
// The links watch the stop flag of programmer-cli's signal handlers: an interrupted port
// says so on stderr and gives 128 + the signal. The result is the worst exit code of all
// ports.
int runOnPorts(Console& console, const QStringList& ports, const SessionOptions& options,
               const PortWork& work);

// A port's outcome as its --json line gives it: the port as given, the outcome ("ok",
// "different", "failed", "interrupted" or "bad-input", from the exit code), the exit code,
// the outcome's words ("записано", "совпадает"; null when none) and the failure's message
// (null when none), e.g.
//   {"port":"/dev/ttyUSB0","outcome":"failed","exit":3,"text":null,
//    "message":"/dev/ttyUSB0: устройство не ответило"}
QByteArray portResultJson(const QString& port, int code, const QString& text,
                          const QStringList& messages);

// The trace file of `port` among the command's `ports`: the path as given for one port;
// with several, one file per port, the last part of the port's name appended
// ("trace.log.ttyUSB0"), and where two ports' names end alike, also the port's place on
// the command line ("trace.log.0.1", "trace.log.0.2"), so that no two ports share a file.
QString traceFileFor(const QString& tracePath, const QString& port, const QStringList& ports);

} // namespace programmer::cli

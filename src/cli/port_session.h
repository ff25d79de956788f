#pragma once

#include "environment.h"

#include "link/serial_link.h"

#include <QStringList>

#include <functional>

namespace programmer::cli {

// How a command uses the ports it was given: the trace file, the progress bars.
struct SessionOptions {
    QString tracePath; // empty: no trace
    bool quiet = false;
};

// The work done on one open port. Returns the port's exit code and, in `outcome`, the few
// words that the port's line on stdout says ("записано", "совпадает").
using PortWork = std::function<int(link::SerialLink& link, int index, QString& outcome)>;

// Opens each port (a name or a path), runs `work` on it and closes it. With several ports
// every port runs on its own thread at the same time, one failing device never stopping
// or spoiling the others, and stdout gets one line per port naming it and its outcome.
// A port or device failure is reported on stderr naming the port and gives kDeviceFailure.
// The result is the worst exit code of all ports.
int runOnPorts(Console& console, const QStringList& ports, const SessionOptions& options,
               const PortWork& work);

// The trace file of port `index` of `count`: the path as given for one port; with several,
// one file per port, the port's name appended ("trace.log.ttyUSB0").
QString traceFileFor(const QString& tracePath, const QString& port, int count);

} // namespace programmer::cli

/*
 * Runs a command's work on one or many serial ports and reports how each ended. runOnPorts() gives
 * each port to runOne(), which sets up the trace and the link, opens the port, calls the work and
 * closes it again. endedBy() turns a failed exchange into a stderr message, an exit code and a
 * stopped outcome, for the open here as for the work's own commands. Results are gathered per port
 * and printed after the work has ended, as text or through portResultJson().
 */
#include "port_session.h"

#include "interrupt.h"
#include "json_lines.h"
#include "words_text.h"

#include "link/ports.h"
#include "link/trace_file.h"
#include "link/words.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace programmer::cli {
namespace {

struct PortResult {
    int code = kSuccess;
    PortOutcome outcome;
    QStringList messages; // what stderr said of this port
};

Tone toneOf(const PortResult& result) {
    return result.code == kSuccess       ? Tone::Done
           : result.code == kDifferences ? Tone::Differs
                                         : Tone::Failed;
}

PortResult runOne(Console& console, const QString& port, int index, const QStringList& named,
                  const SessionOptions& options, const PortWork& work) {
    // Declared before the link and so destroyed after it, since the link is given a bare pointer
    // to it as its tap. Stays null when no trace was asked for.
    std::unique_ptr<link::TraceFile> trace;
    if (!options.tracePath.isEmpty()) {
        trace = std::make_unique<link::TraceFile>(traceFileFor(options.tracePath, port, named));
        // Ends the port before it is opened: a command asked to trace does no device work without
        // its trace.
        if (!trace->isOpen()) {
            console.error(trace->error());
            return {kBadInput, {words::text(words::kNoTraceFile), true}, {trace->error()}};
        }
    }
    // The link lives on the thread that uses it, as its serial port object must.
    link::SerialLink link;
    // The tap and the stop flag are set before open(), so they are already in place while the port
    // opens.
    link.setPortName(link::portArgument(port));
    link.setTap(trace.get());
    link.setStopFlag(&interrupt::stopFlag());
    PortResult result;
    const Console::Capture capture(result.messages);
    // True means the open failed and endedBy() has already filled in the outcome and the code, so
    // the work is skipped; otherwise the work's return value is the port's code.
    if (!endedBy(console, link, panel::device::open(link), result.outcome, result.code))
        result.code = work(link, index, result.outcome);
    link.close();
    link.setTap(nullptr);
    if (trace && !trace->error().isEmpty())
        console.error(trace->error()); // the device work stands; its record is incomplete
    return result;
}

} // namespace

int exitStatusOf(outcomes::Code code) {
    using outcomes::Code;
    switch (code) {
    case Code::Done:
        return kSuccess;
    // A write that could not be proven counts as a difference, not as a device failure.
    case Code::Differs:
    case Code::NotProven:
        return kDifferences;
    case Code::Interrupted:
        return interrupt::exitStatus();
    default:
        return kDeviceFailure;
    }
}

bool endedBy(Console& console, const link::SerialLink& link, const panel::device::Result& result,
             PortOutcome& outcome, int& code) {
    using outcomes::Code;
    if (!outcomes::endsExchange(result.code))
        return false;
    // The port's own failures name it; an exchange's failure is named by its port here.
    const bool ofThePort = result.code != Code::Transfer && result.code != Code::Other;
    const QString message = QString::fromStdString(result.message);
    console.error(ofThePort ? message : QStringLiteral("%1: %2").arg(link.portPath(), message));
    code = exitStatusOf(result.code);
    outcome = {words::text(outcomes::lineOf(result.code)), true};
    return true;
}

QByteArray portResultJson(const QString& port, int code, const QString& text,
                          const QStringList& messages) {
    // Any code other than the four named is taken as an interruption, since 128 + the signal
    // varies with the signal.
    const char* outcome = code == kSuccess         ? "ok"
                          : code == kDifferences   ? "different"
                          : code == kDeviceFailure ? "failed"
                          : code == kBadInput      ? "bad-input"
                                                   : "interrupted";
    return jsonLine({{"port", jsonText(port)},
                     {"outcome", outcome},
                     {"exit", code},
                     {"text", jsonTextOrNull(text)},
                     {"message", jsonTextOrNull(messages.join(QLatin1Char('\n')))}});
}

QStringList commandPorts(const QStringList& args, const QStringList& ports) {
    const QString prefix = QStringLiteral("port:");
    QStringList all;
    // A bare "port:" names nothing and is passed over. Arguments "port:COM3" and "a.cff" with
    // --port COM4 give COM3, COM4.
    for (const QString& arg : args)
        if (arg.startsWith(prefix) && arg.size() > prefix.size())
            all << arg.mid(prefix.size());
    return all + ports;
}

QString traceFileFor(const QString& tracePath, const QString& port, const QStringList& ports) {
    if (ports.size() <= 1)
        return tracePath;
    const QString last = QFileInfo(port).fileName();
    // The port is in the list itself, so a count of 1 means its name is unique. For /dev/a/0 and
    // /dev/b/0 both count 2, and the place on the command line is added.
    int alike = 0;
    for (const QString& other : ports)
        alike += QFileInfo(other).fileName() == last;
    const QString name = tracePath + QLatin1Char('.') + last;
    return alike > 1 ? name + QLatin1Char('.') + QString::number(ports.indexOf(port) + 1) : name;
}

int runOnPorts(Console& console, const QStringList& ports, const SessionOptions& options,
               const PortWork& work) {
    const int count = int(ports.size());
    // A command that opens its ports in separate calls passes the whole list in allPorts, so that
    // a call with one port still gets that port's own trace file.
    const QStringList& named = options.allPorts.isEmpty() ? ports : options.allPorts;
    // Sized in full before any thread starts: each thread writes only its own element, so no lock
    // is needed as long as the vector does not grow.
    std::vector<PortResult> results(static_cast<std::size_t>(count));
    if (count == 1) {
        // One port: the command's own answer, and the outcome line of a command that has
        // one; a port or device failure is told on stderr alone.
        results[0] = runOne(console, ports[0], 0, named, options, work);
        const PortResult& result = results[0];
        if (options.json)
            console.outBytes(portResultJson(
                ports[0], result.code, result.outcome.stopped ? QString() : result.outcome.text,
                result.messages));
        else if (!options.quiet && !result.outcome.stopped && !result.outcome.text.isEmpty())
            console.out(QStringLiteral("%1: %2").arg(ports[0], result.outcome.text),
                        toneOf(result));
        return result.code;
    }
    // QThreads, not bare threads: the serial port's notifiers need a thread Qt knows.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < count; ++i) {
        // i is captured by value because the loop goes on changing it; the rest is captured by
        // reference, which holds because this function waits for all the threads before it
        // returns.
        threads.emplace_back(QThread::create([&, i] {
            results[std::size_t(i)] = runOne(console, ports[i], i, named, options, work);
        }));
        threads.back()->start();
    }
    // Waits for every thread before any result is read, so the lines below come in the order the
    // ports were given, not the order they finished.
    for (const auto& thread : threads)
        thread->wait();
    // Also the answer for an empty list of ports, which starts no thread and prints nothing.
    int worst = kSuccess;
    for (int i = 0; i < count; ++i) {
        const PortResult& result = results[std::size_t(i)];
        // --quiet leaves nothing but the errors, which runOne has told.
        if (options.json)
            console.outBytes(portResultJson(
                ports[i], result.code, result.outcome.stopped ? QString() : result.outcome.text,
                result.messages));
        else if (!options.quiet)
            console.out(QStringLiteral("%1: %2").arg(ports[i], result.outcome.text),
                        toneOf(result));
        // The larger code counts as the worse: ports ending with 0, 3 and 1 give 3, and an
        // interrupted port's 130 outranks those.
        worst = std::max(worst, result.code);
    }
    return worst;
}

} // namespace programmer::cli

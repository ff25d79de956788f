#pragma once

#include "link/ports.h"
#include "link/serial_link.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

namespace programmer::cli {

// What a command may answer with: a script acts on these.
enum ExitCode {
    kSuccess = 0,       // done; also "no differences"
    kDifferences = 1,   // verify, diff, write --verify found differences
    kBadInput = 2,      // bad usage, files, JSON
    kDeviceFailure = 3, // the port or the device failed
};

// Everything a command touches outside its arguments, so that the whole tool runs
// in-process in tests: the two output streams, whether stderr is a terminal (progress
// bars), the list of ports and the clock.
struct Environment {
    // Each returns false when the bytes could not be written.
    std::function<bool(const QByteArray&)> writeOut;
    std::function<bool(const QByteArray&)> writeErr;
    bool errIsTerminal = false; // stderr is a terminal that can move its cursor (not dumb)
    int errColumns = 0;         // the width of the terminal on stderr; 0: not known
    bool outColours = false;    // outcome lines on stdout in colour (coloursWanted)
    bool errColours = false;    // ... and the station's live lines on stderr
    link::PortLister ports = &link::systemPorts;
    link::Clock now = &QDateTime::currentDateTime;

    // The process's own stdout and stderr.
    static Environment standard();
};

// Output shared by the threads of one run: whole lines, never interleaved.
// Whether output to a terminal is coloured: only on a terminal, and neither with NO_COLOR set
// (to anything but empty) nor with TERM=dumb.
bool coloursWanted(bool terminal, const char* noColor, const char* term);

// How an outcome line reads: done, a difference, a failure.
enum class Tone { Plain, Done, Differs, Failed };

// `text` with its control characters written as "\u001b": a name from a folder, a database
// or a device never drives the terminal that shows it.
QString shownSafely(const QString& text);

// `text` in the tone's colour (done green, a difference yellow, a failure red), or as it is.
QByteArray inTone(const QByteArray& text, Tone tone, bool colours);

class Console {
public:
    explicit Console(Environment& env) : m_env(env) {}
    bool out(const QString& line, Tone tone = Tone::Plain); // a line on stdout
    bool outBytes(const QByteArray& bytes);                 // text as it is on stdout
    void error(const QString& message);                     // "programmer-cli: message" on stderr
    // Bytes on stderr that may leave the line open (progress bars); the next message or
    // stdout line on the terminal starts on a line of its own.
    void errBytes(const QByteArray& bytes);
    // Bytes on stderr that leave the cursor at the start of a clean line (a live display
    // redrawn in place): the next output starts there without a line break of its own.
    void errRedraw(const QByteArray& bytes);
    bool terminal() const { return m_env.errIsTerminal; }
    // The width of stderr's terminal, 80 when it is not known.
    int columns() const { return m_env.errColumns > 0 ? m_env.errColumns : 80; }
    // Counts the times an open stderr line was ended by other output: progress bars then
    // draw afresh below it.
    int interruptions() const { return m_interruptions; }
    // Counts every write to stdout and stderr: a live display that sees another's output
    // since its own draws afresh below it.
    int writes() const { return m_writes.load(); }
    Environment& env() { return m_env; }
    // False once a write to stdout failed.
    bool outOk() const { return m_outOk; }

    // While one lives, the messages that error() gives on its thread are also kept in
    // `messages` (the work on one port, whose --json line names its failure).
    class Capture {
    public:
        explicit Capture(QStringList& messages);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

    private:
        QStringList* m_outer;
    };

private:
    Environment& m_env;
    std::mutex m_mutex;
    void endOpenLine();

    bool m_outOk = true;
    bool m_errLineOpen = false;
    int m_interruptions = 0;
    std::atomic<int> m_writes = 0;
};

} // namespace programmer::cli

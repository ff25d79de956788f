#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

// `programmer-cli station ...` as a child process, for the station's tests and its
// benchmark: its stdout lines as they come, its notices on stderr, signals as a terminal's
// Ctrl-C sends them. The process is killed when the object goes away.
class StationProcess {
public:
    // `arguments` follow "station"; `program` is programmer-cli.
    StationProcess(const QString& program, const QStringList& arguments) {
        m_process.start(program, QStringList{QStringLiteral("station")} + arguments);
    }
    // The same with stderr on a pseudo-terminal `columns` wide, as an operator's terminal,
    // and the environment given; errors() is then what the terminal received.
    StationProcess(const QString& program, const QStringList& arguments, int columns,
                   const QProcessEnvironment& env) {
        m_terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_terminal < 0 || ::grantpt(m_terminal) != 0 || ::unlockpt(m_terminal) != 0)
            return;
        const char* name = ::ptsname(m_terminal);
        const int screen = name ? ::open(name, O_RDWR | O_NOCTTY) : -1;
        if (screen < 0)
            return;
        winsize size{};
        size.ws_col = (unsigned short)columns;
        size.ws_row = 40;
        ::ioctl(screen, TIOCSWINSZ, &size);
        ::fcntl(m_terminal, F_SETFL, ::fcntl(m_terminal, F_GETFL) | O_NONBLOCK);
        m_process.setProcessEnvironment(env);
        m_process.setChildProcessModifier([screen] { ::dup2(screen, STDERR_FILENO); });
        m_process.start(program, QStringList{QStringLiteral("station")} + arguments);
        ::close(screen);
    }
    ~StationProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        if (m_terminal >= 0)
            ::close(m_terminal);
    }
    StationProcess(const StationProcess&) = delete;
    StationProcess& operator=(const StationProcess&) = delete;

    // Waits until the station says that it watches its folder.
    bool waitUntilWatching(int timeoutMs = 10'000) {
        return QTest::qWaitFor(
                   [&] {
                       take();
                       return m_err.contains("Станция ждёт") ||
                              m_process.state() == QProcess::NotRunning;
                   },
                   timeoutMs) &&
               m_process.state() == QProcess::Running;
    }
    // Waits until stdout holds at least `count` whole lines; it returns as soon as the last
    // of them has come.
    bool waitForLines(int count, int timeoutMs = 10'000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (lines().size() < count) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(m_terminal >= 0 ? 20 : int(deadline.remainingTime()));
        }
        return true;
    }
    QStringList lines() {
        take();
        return QString::fromUtf8(m_out.left(m_out.lastIndexOf('\n') + 1))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QByteArray errors() {
        take();
        return m_err;
    }

    // A Ctrl-C.
    void interrupt() { ::kill(pid_t(m_process.processId()), SIGINT); }
    // Waits for the end; its exit code, or -1 when it did not end by itself in time.
    int waitForExit(int timeoutMs = 10'000) {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
            return -1;
        if (m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        take();
        return m_process.exitCode();
    }
    qint64 processId() const { return m_process.processId(); }

private:
    void take() {
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
        char buffer[4096];
        ssize_t got = 0;
        while (m_terminal >= 0 && (got = ::read(m_terminal, buffer, sizeof buffer)) > 0)
            m_err.append(buffer, got);
    }

    QProcess m_process;
    int m_terminal = -1; // the terminal's own end, when stderr is on one
    QByteArray m_out;
    QByteArray m_err;
};

#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <csignal>

// `programmer-cli station ...` as a child process, for the station's tests and its
// benchmark: its stdout lines as they come, its notices on stderr, signals as a terminal's
// Ctrl-C sends them. The process is killed when the object goes away.
class StationProcess {
public:
    // `arguments` follow "station"; `program` is programmer-cli.
    StationProcess(const QString& program, const QStringList& arguments) {
        m_process.start(program, QStringList{QStringLiteral("station")} + arguments);
    }
    ~StationProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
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
            m_process.waitForReadyRead(int(deadline.remainingTime()));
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
    }

    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

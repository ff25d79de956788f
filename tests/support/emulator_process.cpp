/*
 * Starts the emulator and gives tests a view of what it received and stored. The constructor
 * blocks until the child prints a line on its standard output, which becomes the port name; on
 * failure the name stays empty and the error text is set. From then on the two sides share only
 * files in the temporary folder, which the accessors read afresh on each call.
 */
#include "emulator_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

namespace {

constexpr int kStartTimeoutMs = 5000;

// A file that does not exist yet or cannot be opened reads as empty, so callers can poll before
// the emulator has written anything.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString EmulatorProcess::program() {
    return QStringLiteral(DEVICE_EMULATOR_PATH);
}

EmulatorProcess::EmulatorProcess(const QStringList& options, const QByteArray& memory) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder: %1").arg(m_dir.errorString());
        return;
    }
    QStringList arguments{QStringLiteral("--log"), m_dir.filePath(QStringLiteral("received")),
                          QStringLiteral("--dump"), m_dir.filePath(QStringLiteral("memory"))};
    if (!memory.isEmpty()) {
        // The file object ends with this block, which flushes and closes it before the emulator is
        // started.
        const QString path = m_dir.filePath(QStringLiteral("initial.cff"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(memory) != memory.size()) {
            m_error = QStringLiteral("cannot write %1").arg(path);
            return;
        }
        arguments << QStringLiteral("--memory") << path;
    }
    arguments << options;

    // Errors go to the test's own stderr, so they cannot be mistaken for the port name on stdout.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program(), arguments);
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!m_process.canReadLine()) {
        // The line is checked again after a failed wait, because it may have arrived just as the
        // process ended.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning ||
            (!m_process.waitForReadyRead(int(deadline.remainingTime())) &&
             !m_process.canReadLine())) {
            m_error = QStringLiteral("the emulator did not name its port: %1")
                          .arg(m_process.errorString());
            return;
        }
    }
    m_portName = QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

EmulatorProcess::~EmulatorProcess() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // The emulator gets two seconds to end by itself before it is killed.
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QByteArray EmulatorProcess::receivedBytes() const {
    return readAll(m_dir.filePath(QStringLiteral("received")));
}

bool EmulatorProcess::waitForReceived(int count, int timeoutMs) const {
    return QTest::qWaitFor([&] { return receivedBytes().size() >= count; }, timeoutMs);
}

QByteArray EmulatorProcess::memory() const {
    return readAll(m_dir.filePath(QStringLiteral("memory")));
}

// A dump caught half written does not equal the expected bytes, so it is simply read again until
// the time runs out.
bool EmulatorProcess::waitForMemory(const QByteArray& expected, int timeoutMs) const {
    return QTest::qWaitFor([&] { return memory() == expected; }, timeoutMs);
}

bool EmulatorProcess::waitForExit(int timeoutMs) {
    // waitForFinished() returns false for a process that has already ended, so the state is
    // checked first.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

bool EmulatorProcess::stop(int timeoutMs) {
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    return m_process.waitForFinished(timeoutMs);
}

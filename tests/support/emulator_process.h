#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The device emulator as a child process on its own pseudo-terminal. It logs every byte it
// receives and dumps its memory after each image write into a private temporary folder.
// The process is stopped when the object goes away.
class EmulatorProcess {
public:
    // `options` are passed as they are (e.g. {"--wrong-echo", "7"}); a non-empty `memory`
    // becomes the emulator's initial memory.
    explicit EmulatorProcess(const QStringList& options = {}, const QByteArray& memory = {});
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    // True once the emulator runs and has named its port; otherwise errorString() says why.
    bool isReady() const { return !m_portName.isEmpty(); }
    QString errorString() const { return m_error; }
    QString portName() const { return m_portName; }

    // Every byte the emulator has received so far, in order.
    QByteArray receivedBytes() const;
    // Waits until at least `count` bytes were received; false when the time ran out.
    bool waitForReceived(int count, int timeoutMs = 2000) const;

    // The emulator's memory after its last completed image write; empty before the first.
    QByteArray memory() const;
    // Waits until the memory after an image write equals `expected`.
    bool waitForMemory(const QByteArray& expected, int timeoutMs = 2000) const;

    // Waits until the emulator has exited by itself (e.g. after --hangup-after).
    bool waitForExit(int timeoutMs = 2000);
    // Sends SIGTERM; true when the emulator has exited within `timeoutMs`.
    bool stop(int timeoutMs);

    static QString program();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_portName;
    QString m_error;
};

// Fails (and leaves) the calling test function unless `device` runs and is ready for use,
// with the reason it gives. `device` is an EmulatorProcess or a helper holding one
// (ConnectedDevice, RawDevice): anything with isReady() and errorString().
#define VERIFY_STARTED(device) QVERIFY2((device).isReady(), qPrintable((device).errorString()))

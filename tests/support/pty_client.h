#pragma once

#include <QByteArray>
#include <QString>

// The host's end of a pseudo-terminal, opened raw with plain POSIX calls, for tests that
// need full control over when (and whether) the other side reads.
class PtyClient {
public:
    explicit PtyClient(const QString& path);
    ~PtyClient();
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // Writes all of `bytes`; false when the line refused them.
    bool write(const QByteArray& bytes);
    // Reads until `count` bytes came or `timeoutMs` passed; returns what came.
    QByteArray read(qsizetype count, int timeoutMs);

private:
    int m_fd = -1;
};

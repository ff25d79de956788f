#pragma once

#include "file/unique_fd.h"
#include "link/traffic.h"

#include <QByteArray>
#include <QString>

namespace programmer::link {

// A trace of the line in a text file, one line per chunk:
//   "  12.345 > 57 4E"  (milliseconds since the port was opened, direction, bytes in hex)
// with ">" for bytes to the device, "<" for bytes from it, "x" for bytes a purge dropped,
// and "#" lines for remarks. The file is replaced when the trace starts.
class TraceFile : public TrafficTap {
public:
    // Opens the file; on failure isOpen() is false and error() says why.
    explicit TraceFile(const QString& path);
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    bool isOpen() const { return m_fd.isOpen(); }
    // Why the file could not be opened or a line could not be written; empty when all is well.
    QString error() const { return m_error; }

    void bytes(double ms, Direction direction, const Bytes& chunk) override;
    void note(double ms, const std::string& text) override;

    // The line for one chunk, as the file holds it (without the line end).
    static QByteArray format(double ms, Direction direction, const QByteArray& chunk);

private:
    void append(const QByteArray& line);

    QString m_path;
    file::UniqueFd m_fd;
    QString m_error;
};

} // namespace programmer::link

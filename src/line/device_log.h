#pragma once

#include "file/unique_fd.h"
#include "link/ports.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

namespace programmer::cli {

// What one device received: one line of the log.
struct DeviceRecord {
    QString id;     // the record's own, the same in the log and the database
    QDateTime time; // when the device's work ended
    QString port;   // the port as the command was given it
    std::optional<link::PortInfo> adapter;
    QString source;  // the configuration as the command was given it
    QString sha256;  // of the image, in hex
    QString outcome; // "written", "verified" or "failed"
    QString failure; // the failure's kind (words/outcomes.h); empty when it did not fail
    QString message; // why it failed; empty otherwise
    int resent = 0;  // image bytes sent again after a wrong echo
    qint64 ms = 0;   // the device's whole work
    QString backup;  // the file that holds what the device held before; empty: none
    QString version;
    QString host;
    QString operatorName; // who ran the command, and the batch of the device; empty: not given
    QString batch;
    std::optional<qint64> clockDrift; // seconds the clock was off before it was set
    // Kept in the database of records, not in the log line:
    QByteArray previous; // what the device held before, when the backup read it
    QDateTime clockSet;  // the time its clock was set to; invalid: not set
};

// The record as one JSON object on one line, ending with "\n", in the layout of every record
// (record_json.h): the log's lines and `records --json` read alike.
QByteArray recordLine(const DeviceRecord& record);

// An append-only log of JSON lines that several threads and processes may share: each
// line goes out whole in one write to a file opened for appending, and is on the disk
// before append() returns, so a power cut loses at most the line being written.
class DeviceLog {
public:
    DeviceLog() = default;
    DeviceLog(const DeviceLog&) = delete;
    DeviceLog& operator=(const DeviceLog&) = delete;

    // Opens (or creates) the log; an empty string or a message that names the file.
    QString open(const QString& path);
    bool isOpen() const { return m_fd.isOpen(); }
    QString path() const { return m_path; }

    // Appends one whole line and makes it durable; an empty string or the reason.
    QString append(const QByteArray& line) const;

private:
    QString failure(const std::string& reason) const;

    QString m_path;
    file::UniqueFd m_fd;
};

} // namespace programmer::cli

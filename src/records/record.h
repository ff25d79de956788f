#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace programmer::records {

// One device and one attempt, as the station or `write` made it. `id` is made by the
// station, so that a record delivered twice is stored once.
struct Record {
    QString id;
    QDateTime time; // when the device's work ended, kept in UTC
    QString host;   // the station: its host name and process
    qint64 process = 0;
    QString adapter; // the adapter's link name in /dev/serial/by-id; empty: not known
    QString port;    // the port as the command was given it
    QString source;  // what was written: the configuration as given, and its image's hash
    QString sha256;
    QString outcome;          // "written", "verified" or "failed"
    QString message;          // the failure in the operator's words; empty otherwise
    int resent = 0;           // image bytes sent again after a wrong echo
    qint64 ms = 0;            // the device's whole work
    QDateTime clockSet;       // the time the device's clock was set to; invalid: not set
    QString backup;           // the backup file of the device's earlier image
    QByteArray previousImage; // that image, when --backup read it
    QString previousSha256;
    QString version; // of the program that made the record

    bool operator==(const Record&) const = default;
};

// The outcomes a record holds.
inline const QString kWritten = QStringLiteral("written");
inline const QString kVerified = QStringLiteral("verified");
inline const QString kFailed = QStringLiteral("failed");

} // namespace programmer::records

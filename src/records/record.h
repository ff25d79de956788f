#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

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
    QString outcome;      // "written", "verified" or "failed"
    QString message;      // the failure in the operator's words; empty otherwise
    QString failure;      // the failure's kind, a code ("no-answer"); empty otherwise
    QString operatorName; // who ran the station or the write; empty: not given
    QString batch;        // the batch (work order) the device belongs to; empty: not given
    int resent = 0;       // image bytes sent again after a wrong echo
    qint64 ms = 0;        // the device's whole work
    QDateTime clockSet;   // the time the device's clock was set to; invalid: not set
    // How far the device's clock was from the computer's before it was set, in seconds
    // (positive: ahead); none when it was not read.
    std::optional<qint64> clockDrift;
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

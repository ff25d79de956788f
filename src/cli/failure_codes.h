#pragma once

#include <QString>

#include <exception>

// The kinds of a device's failure, as its log line and its record keep them beside the
// message: a line's failures are counted by kind, whatever port, byte or count the message
// names. Codes, not words: they stay when the words change.
namespace programmer::cli::failure {

inline const QString kPortOpen = QStringLiteral("port-open");        // the port did not open
inline const QString kDisconnected = QStringLiteral("disconnected"); // went away while in use
inline const QString kPort = QStringLiteral("port");                 // the port failed in use
inline const QString kInterrupted = QStringLiteral("interrupted");   // the operator stopped it
inline const QString kNoAnswer = QStringLiteral("no-answer");        // silent to the probe
inline const QString kTransfer = QStringLiteral("transfer");    // an exchange the device cut short
inline const QString kNotProven = QStringLiteral("not-proven"); // read back, found different
inline const QString kBackup = QStringLiteral("backup");        // what it held could not be kept
inline const QString kClock = QStringLiteral("clock");          // the clock was not set
inline const QString kOther = QStringLiteral("other");

// The kind of a failure that a device's work threw.
QString codeOf(const std::exception& error);

} // namespace programmer::cli::failure

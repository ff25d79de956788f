#pragma once

#include "device_log.h"
#include "environment.h"

#include <QString>

#include <memory>

namespace programmer::cli {

// Where --records keeps every device's record (Linux only; elsewhere open() says so).
// An SQLite file takes each record directly. A PostgreSQL server gets its records through a
// spool beside the log (an SQLite file, "LOG.spool"; without --log in the user's state
// folder), from which a thread of its own delivers them, so that programming goes on while
// the server is away. Either way a record is on the local disk before keep() returns. Used
// by the threads of all ports at once.
class RecordsSink {
public:
    explicit RecordsSink(Console& console);
    ~RecordsSink();
    RecordsSink(const RecordsSink&) = delete;
    RecordsSink& operator=(const RecordsSink&) = delete;

    // Opens `target` (see records::parseTarget); false after saying why on the console.
    bool open(const QString& target, const QString& logPath);
    bool isOpen() const;

    // Keeps the record of one device; an empty string or why it could not.
    QString keep(const DeviceRecord& record);

    // At the end of the command: gives the server a few seconds to take what the spool
    // holds, and says what stays there for the next run.
    void finish();

private:
    struct Open;
    Console& m_console;
    std::unique_ptr<Open> m_open;
};

} // namespace programmer::cli

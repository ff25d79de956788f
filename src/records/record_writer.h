#pragma once

#include "record.h"
#include "target.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace programmer::records {

// Stores records in a local SQLite file (the records' file or a spool) for the threads of
// all devices at once: one thread of its own holds the connection and commits together
// whatever records wait, so that devices that end together share one durable commit instead
// of queueing for one each. keep() returns once its record is on the disk.
class RecordWriter {
public:
    // `fileLock` is held for each commit; whatever else writes the file in this process
    // (the delivery) holds it too, so that they never wait on SQLite's own busy retries.
    RecordWriter(const Target& file, std::mutex& fileLock);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Opens the file on the writer's thread; an empty string or why it cannot be used.
    QString start();
    // Stores the record durably; an empty string or why it could not.
    QString keep(const Record& record);

private:
    struct Waiting {
        Record record;
        bool done = false;
        QString error;
    };
    void loop();

    Target m_file;
    std::mutex& m_fileLock;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Waiting>> m_queue;
    bool m_started = false;
    bool m_stopping = false;
    QString m_openError;
};

} // namespace programmer::records

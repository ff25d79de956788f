#pragma once

#include "target.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace programmer::records {

class RecordStore;

// Moves the records of a local spool (an SQLite file) to the server, on a thread of its own
// so that a server that is slow or away never holds the work that fills the spool: oldest
// first, each stored on the server before it leaves the spool (a record delivered twice is
// stored once, by its id). A server that cannot be reached is tried again every second; its
// loss and its return are told once each through `notice` (on the delivery thread).
class Delivery {
public:
    using Notice = std::function<void(const QString&)>;
    // `spoolLock` is held for each read and change of the spool (see RecordWriter).
    Delivery(const Target& server, const Target& spool, std::mutex& spoolLock, Notice notice);
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    void start();
    // A record has gone into the spool.
    void wake();
    // Delivers what is left for at most `ms` more, then stops; the records the spool still
    // holds (-1 when the spool could not be read).
    int finish(int ms);

private:
    void loop();
    // Delivers until the spool is empty; false when the server failed (it is dropped).
    bool deliverPending(RecordStore& spool, std::unique_ptr<RecordStore>& server);
    void outage(const QString& reason);

    Target m_server;
    Target m_spool;
    std::mutex& m_spoolLock;
    Notice m_notice;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_woken = false;
    bool m_stopping = false;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_away = false;     // the server's loss has been told
    int m_deliveredAway = 0; // records delivered since it came back
    int m_left = -1;
};

} // namespace programmer::records

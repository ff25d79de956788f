/*
 * Gathers records from many threads into shared commits made by one writer thread. keep queues a
 * record and sleeps until the loop has marked it done, and the loop takes the whole queue at once.
 * start has to come before keep, since it makes the thread that answers. One condition variable
 * serves start, keep and the loop, so each waits on its own predicate and notifications go to all.
 */
#include "record_writer.h"

#include "record_store.h"
#include "records_error.h"

namespace programmer::records {

RecordWriter::RecordWriter(const Target& file, std::mutex& fileLock)
    : m_file(file), m_fileLock(fileLock) {}

RecordWriter::~RecordWriter() {
    {
        const std::lock_guard lock(m_mutex);
        // The loop stores what is still queued before it ends.
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

QString RecordWriter::start() {
    m_thread = std::thread([this] { loop(); });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_started; });
    return m_openError;
}

QString RecordWriter::keep(const Record& record) {
    auto waiting = std::make_shared<Waiting>();
    waiting->record = record;
    std::unique_lock lock(m_mutex);
    if (!m_openError.isEmpty())
        return m_openError;
    m_queue.push_back(waiting);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return waiting->done; });
    return waiting->error;
}

void RecordWriter::loop() {
    std::unique_ptr<RecordStore> store;
    try {
        store = std::make_unique<RecordStore>(m_file);
    } catch (const RecordsError& error) {
        // Written before m_started is set under the mutex, so whoever sees m_started also sees
        // this text.
        m_openError = error.message();
    }
    std::unique_lock lock(m_mutex);
    m_started = true;
    m_changed.notify_all();
    if (!store)
        return;
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        // Everything that waits now goes into one commit.
        const std::deque<std::shared_ptr<Waiting>> taken = std::exchange(m_queue, {});
        // Released during the commit, so that other threads can queue: records that arrive
        // meanwhile form the next batch.
        lock.unlock();
        QList<Record> records;
        for (const auto& waiting : taken)
            records << waiting->record;
        QString error;
        try {
            const std::lock_guard fileLock(m_fileLock);
            store->add(records);
        } catch (const RecordsError& failure) {
            error = failure.message();
        }
        lock.lock();
        for (const auto& waiting : taken) {
            // One transaction held them all, so its error is the answer for each.
            waiting->error = error;
            waiting->done = true;
        }
        m_changed.notify_all();
    }
}

} // namespace programmer::records

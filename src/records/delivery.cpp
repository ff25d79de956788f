/*
 * Empties a local spool into the server from a background thread. The loop runs passes of
 * deliverPending and sleeps between them: until wake after a pass that succeeded, for a short
 * pause after one that failed. Two locks are in play: m_mutex guards the wake and stop flags and
 * the deadline, while the spool lock covers work on the spool file and is not held while the
 * server is written. The outage state belongs to the delivery thread.
 */
#include "delivery.h"

#include "record_store.h"
#include "records_error.h"
#include "words/system_errors.h"

namespace programmer::records {
namespace {

// Records moved in one transaction of the server.
constexpr int kBatch = 500;
// The pause before a server that failed is tried again.
constexpr auto kRetry = std::chrono::seconds(1);

} // namespace

Delivery::Delivery(const Target& server, const Target& spool, std::mutex& spoolLock, Notice notice)
    : m_server(server), m_spool(spool), m_spoolLock(spoolLock), m_notice(std::move(notice)) {}

Delivery::~Delivery() {
    if (m_thread.joinable())
        finish(0);
}

void Delivery::start() {
    m_thread = std::thread([this] { loop(); });
}

void Delivery::wake() {
    {
        const std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_changed.notify_all();
}

int Delivery::finish(int ms) {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_woken = true;
        // Set under the same lock as m_stopping, so the loop cannot see the stop without its
        // deadline.
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // The thread writes m_left before it ends, so after the join it can be read without the lock.
    // It stays -1 if the spool could not be opened.
    return m_left;
}

void Delivery::outage(const QString& reason) {
    // The count starts again at each failure, even while the loss is already told.
    m_deliveredAway = 0;
    if (m_away)
        return;
    m_away = true;
    m_notice(QString::fromUtf8(words::kRecordsSpooled).arg(reason, m_spool.shown));
}

bool Delivery::deliverPending(RecordStore& spool, std::unique_ptr<RecordStore>& server) {
    try {
        // Connected even with nothing to deliver, so that a server away from the start is
        // told at once.
        if (!server)
            server = std::make_unique<RecordStore>(m_server);
        for (;;) {
            const QList<Record> batch = [&] {
                const std::lock_guard lock(m_spoolLock);
                return spool.oldest(kBatch);
            }();
            if (batch.isEmpty())
                break;
            // Stored first, removed second: if the removal fails, the batch is sent again and the
            // server skips the ids it has. With 1200 records waiting, the batches are 500, 500 and
            // 200, and an empty read ends the pass.
            server->add(batch);
            {
                const std::lock_guard lock(m_spoolLock);
                spool.remove(batch);
            }
            if (m_away)
                m_deliveredAway += int(batch.size());
        }
    } catch (const RecordsError& error) {
        // The next pass then opens a new connection instead of using the one that failed.
        server.reset();
        outage(error.message());
        return false;
    }
    if (m_away) {
        m_away = false;
        m_notice(
            QString::fromUtf8(words::kRecordsDelivered).arg(m_server.shown).arg(m_deliveredAway));
    }
    return true;
}

void Delivery::loop() {
    {
        // Both stores are made and destroyed on this thread, because Qt's connections belong to
        // the thread that made them.
        std::unique_ptr<RecordStore> spool;
        std::unique_ptr<RecordStore> server;
        try {
            const std::lock_guard lock(m_spoolLock);
            spool = std::make_unique<RecordStore>(m_spool);
        } catch (const RecordsError& error) {
            m_notice(error.message());
            return;
        }
        for (;;) {
            // Once the command ends, a server that fails again is not waited for.
            const bool lastChance = [this] {
                const std::lock_guard lock(m_mutex);
                return m_stopping;
            }();
            const bool delivered = deliverPending(*spool, server);
            std::unique_lock lock(m_mutex);
            if (m_stopping &&
                (delivered || lastChance || std::chrono::steady_clock::now() >= m_deadline))
                break;
            if (delivered) {
                // A wake that came during the pass has left m_woken set, so this returns at once
                // and the new record is not missed.
                m_changed.wait(lock, [this] { return m_woken; });
            } else {
                const auto until = std::min(
                    std::chrono::steady_clock::now() + kRetry,
                    m_stopping ? m_deadline : std::chrono::steady_clock::time_point::max());
                // A new record alone does not cut the pause short; a stop does.
                m_changed.wait_until(lock, until, [this] { return m_woken && m_stopping; });
            }
            m_woken = false;
        }
        try {
            const std::lock_guard lock(m_spoolLock);
            m_left = spool->count();
        } catch (const RecordsError&) {
            m_left = -1;
        }
    }
}

} // namespace programmer::records

#include "records_sink.h"

#include "record_json.h"
#include "words_text.h"

#include "records/delivery.h"
#include "records/record_store.h"
#include "records/record_writer.h"
#include "records/records_error.h"

#include <QCoreApplication>
#include <QDir>

#include <optional>

namespace programmer::cli {
namespace {

// How long the end of a command waits for the server to take what the spool holds.
constexpr int kFinalDeliveryMs = 5000;

// The spool of a station that sends its records to a server: beside its log, or in the
// user's state folder.
QString spoolPath(const QString& logPath) {
    if (!logPath.isEmpty())
        return logPath + QStringLiteral(".spool");
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = state + QStringLiteral("/programmer-cli");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/records.spool");
}

} // namespace

struct RecordsSink::Open {
    records::Target local; // the SQLite file, or the spool
    std::optional<records::Target> server;
    std::mutex localLock; // held by the writer and the delivery for each use of the file
    std::unique_ptr<records::RecordWriter> writer;
    std::unique_ptr<records::Delivery> delivery;
};

RecordsSink::RecordsSink(Console& console) : m_console(console) {}

RecordsSink::~RecordsSink() = default;

bool RecordsSink::isOpen() const {
    return m_open != nullptr;
}

bool RecordsSink::open(const QString& target, const QString& logPath) {
    auto open = std::make_unique<Open>();
    try {
        const records::Target named = records::parseTarget(target);
        if (named.isServer()) {
            open->server = named;
            open->local.path = spoolPath(logPath);
            open->local.shown = open->local.path;
        } else {
            open->local = named;
        }
        if (open->server) {
            // A server whose schema this program must not touch is refused now; one that
            // cannot be reached is the delivery's business.
            try {
                records::RecordStore{*open->server};
            } catch (const records::RecordsError& error) {
                if (error.kind() != records::RecordsError::Kind::Unreachable)
                    throw;
            }
        }
    } catch (const records::RecordsError& error) {
        m_console.error(error.message());
        return false;
    }
    // The local file now, so that a file that cannot take records stops the command before
    // any device is touched.
    open->writer = std::make_unique<records::RecordWriter>(open->local, open->localLock);
    if (const QString error = open->writer->start(); !error.isEmpty()) {
        m_console.error(error);
        return false;
    }
    if (open->server) {
        open->delivery = std::make_unique<records::Delivery>(
            *open->server, open->local, open->localLock,
            [this](const QString& notice) { m_console.error(notice); });
        open->delivery->start();
    }
    m_open = std::move(open);
    return true;
}

QString RecordsSink::keep(const DeviceRecord& entry) {
    if (!m_open)
        return {};
    if (const QString error = m_open->writer->keep(recordOf(entry)); !error.isEmpty())
        return error;
    if (m_open->delivery)
        m_open->delivery->wake();
    return {};
}

void RecordsSink::finish() {
    if (!m_open || !m_open->delivery)
        return;
    const int left = m_open->delivery->finish(kFinalDeliveryMs);
    if (left > 0)
        m_console.error(words::text(words::kRecordsLeftUndelivered)
                            .arg(m_open->local.shown)
                            .arg(left)
                            .arg(m_open->server->shown));
    m_open->delivery.reset();
}

} // namespace programmer::cli

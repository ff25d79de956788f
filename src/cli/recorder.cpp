/*
 * Keeps a trace of the devices a command writes: an optional backup of what a device held, then a
 * record of the outcome for the log and the records' database. open() has to succeed first;
 * around() then wraps the work for the port threads, and finish() adds a failure record for ports
 * that were never reached. Within run() a DeviceRun gathers what the write and the clock setting
 * saw, and record() stamps and stores it. m_mutex guards only m_reached; the source, hash, labels
 * and adapter list are read without a lock, so they must be set before the threads start.
 */
#include "recorder.h"

#include "adapter.h"
#include "backup.h"
#include "failure_codes.h"
#include "words_text.h"

#include "file/file_identity.h"
#include "file/native_path.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <optional>

namespace programmer::cli {
namespace {

const QString kPortPrefix = QStringLiteral("port:");

// Whether both paths name one existing file (the same device and inode, or volume and
// file index).
bool sameFile(const QString& a, const QString& b) {
    const std::optional<file::FileIdentity> first = file::identityOf(file::nativePath(a));
    const std::optional<file::FileIdentity> second = file::identityOf(file::nativePath(b));
    // When either identity or its node cannot be had, the answer is false: the paths count as
    // different files.
    return first && second && first->node && second->node && *first->node == *second->node;
}

} // namespace

QString failureMessage(const std::exception& error) {
    if (dynamic_cast<const link::LinkError*>(&error) ||
        dynamic_cast<const link::TransferError*>(&error))
        return link::messageOf(error);
    // Other exceptions carry plain bytes, taken here to be in the system's local encoding.
    return QString::fromLocal8Bit(error.what());
}

void DeviceRun::writeImage(link::SerialLink& link, const image::Image& image,
                           link::ReadBack readBack, const link::Progress& progress,
                           const std::function<void()>& readBackStarts) {
    // The report is a member, so what it holds when this throws can still be read in run()'s catch
    // block.
    link::writeProven(link, image, readBack, progress, &m_report, readBackStarts);
}

bool DeviceRun::setClock(link::SerialLink& link, const link::Clock& now) {
    // Read before the clock is set, since setting it overwrites the time the device held. Without
    // a valid reading the drift stays empty, which is not the same as 0, and the clock is set all
    // the same.
    if (const std::optional<link::ClockReading> held = link::queryClock(link);
        held && link::isClockValid(*held))
        m_clockDrift = link::clockDrift(*held, link::clockReadingOf(now()));
    return link::setClock(link, [&] {
        // The time is taken when the link asks for it, so the record holds the very value handed
        // over, not the earlier one used for the drift.
        m_clockSet = now();
        return m_clockSet;
    });
}

Recorder::Recorder(Console& console, const QString& source, const image::Image& image)
    : m_console(console), m_image(image), m_records(console) {
    // An existing file gets its absolute path, so the record does not depend on the working
    // directory; a "port:" source or a path that does not exist stays as given.
    m_source = source.startsWith(kPortPrefix) || !QFileInfo::exists(source)
                   ? source
                   : QFileInfo(source).absoluteFilePath();
    m_sha256 = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(image.data(), qsizetype(image.size())),
                                 QCryptographicHash::Sha256)
            .toHex());
}

bool Recorder::open(const QString& logPath, const QString& backupFolder,
                    const QString& recordsTarget) {
    if (!logPath.isEmpty()) {
        // Lines appended to the configuration being written would spoil it.
        if (sameFile(logPath, m_source)) {
            m_console.error(words::text(words::kLogIsSource).arg(logPath));
            return false;
        }
        if (const QString error = m_log.open(logPath); !error.isEmpty()) {
            m_console.error(error);
            return false;
        }
    }
    if (!backupFolder.isEmpty()) {
        if (const QString error = prepareBackupFolder(backupFolder); !error.isEmpty()) {
            m_console.error(error);
            return false;
        }
        // Set only once the folder is ready, because keepsBackups() tests this field and run()
        // then refuses to write a device without a backup.
        m_backupFolder = backupFolder;
    }
    return recordsTarget.isEmpty() || m_records.open(recordsTarget, logPath);
}

PortWork Recorder::around(const QStringList& ports, DeviceWork work) {
    // Listed once, before the port threads run. With no log, records or backups nothing needs the
    // adapters.
    if (m_log.isOpen() || m_records.isOpen() || keepsBackups())
        m_adapters = m_console.env().ports();
    // The returned work captures `this`, so the Recorder must outlive it.
    return [this, ports, work = std::move(work)](link::SerialLink& link, int index,
                                                 QString& outcome) -> int {
        // Started before run(), so the recorded duration includes the backup.
        QElapsedTimer since;
        since.start();
        {
            const std::lock_guard lock(m_mutex);
            // The name from the command's list is stored, not link.portPath(), because finish()
            // looks ports up by that list. The lock ends before run(), so ports work in parallel.
            m_reached.insert(ports[index]);
        }
        return run(link, {link.portPath(), adapterOf(link.portPath(), m_adapters)}, index, outcome,
                   work, since);
    };
}

std::optional<QString> Recorder::backUp(link::SerialLink& link, const DeviceId& device,
                                        QString& message, QByteArray& heldBytes,
                                        const link::Progress& progress) {
    image::Image held{};
    try {
        held = link::readImage(link, progress);
        // Filled before the save, so the record has the previous bytes even when the backup file
        // cannot be written.
        heldBytes = QByteArray(reinterpret_cast<const char*>(held.data()), qsizetype(held.size()));
    } catch (const std::exception& error) {
        message = words::text(words::kBackupNotRead).arg(failureMessage(error));
        return std::nullopt;
    }
    const QString name =
        backupName(m_console.env().now(), device.adapter ? device.adapter->serialNumber : QString(),
                   device.port);
    const BackupFile saved = saveBackup(m_backupFolder, name, held);
    if (!saved.error.isEmpty()) {
        message = words::text(words::kBackupNotSaved).arg(saved.error);
        return std::nullopt;
    }
    return saved.path;
}

int Recorder::run(link::SerialLink& link, const DeviceId& device, int index, QString& outcome,
                  const DeviceWork& work, const QElapsedTimer& since, DeviceRecord* kept,
                  const link::Progress& backupProgress) {
    DeviceRecord entry;
    // What the caller keeps of the record, however the work ends.
    struct Keep {
        // `keep` is declared after `entry`, so its destructor copies a live record on every return
        // and on a throw. record() works on its own copy, so the time, source and hash it adds are
        // not in `kept`.
        DeviceRecord& entry;
        DeviceRecord* kept;
        ~Keep() {
            if (kept)
                *kept = entry;
        }
    } keep{entry, kept};
    entry.port = device.port;
    entry.adapter = device.adapter;
    if (keepsBackups()) {
        QString message;
        const std::optional<QString> file =
            backUp(link, device, message, entry.previous, backupProgress);
        // Without a backup the function returns before `work` is called, so the device keeps its
        // contents.
        if (!file) {
            m_console.error(words::text(words::kNotWrittenWithoutBackup).arg(device.port, message));
            entry.outcome = QStringLiteral("failed");
            entry.failure = failure::kBackup;
            entry.message = message;
            record(entry, since);
            outcome = words::text(words::kNoBackupNotWritten);
            return kDeviceFailure;
        }
        entry.backup = *file;
    }
    // Declared outside the try, so that a failure's record can still tell the bytes resent and the
    // clock set before the throw.
    DeviceRun run;
    int code = kSuccess;
    try {
        code = work(link, index, outcome, run);
    } catch (const std::exception& error) {
        entry.outcome = QStringLiteral("failed");
        entry.failure = failure::codeOf(error);
        entry.message = failureMessage(error);
        entry.resent = run.resent();
        entry.clockSet = run.clockSet();
        entry.clockDrift = run.clockDrift();
        record(entry, since);
        throw;
    }
    entry.resent = run.resent();
    entry.clockSet = run.clockSet();
    entry.clockDrift = run.clockDrift();
    // The code decides first: a failing code gives "failed" even if the image was read back the
    // same.
    entry.outcome = code != kSuccess ? QStringLiteral("failed")
                    : run.verified() ? QStringLiteral("verified")
                                     : QStringLiteral("written");
    if (code != kSuccess) {
        entry.failure = run.failure().isEmpty() ? failure::kOther : run.failure();
        entry.message = outcome;
    }
    // A successful device whose record was missed somewhere counts as failed for the command,
    // though its entry still says "written" or "verified". A code that already failed is kept.
    if (const QStringList missed = record(entry, since); !missed.isEmpty() && code == kSuccess) {
        outcome += words::text(words::kRecordMissed).arg(missed.join(words::text(words::kAnd)));
        code = kDeviceFailure;
    }
    return code;
}

bool Recorder::recordFailure(const DeviceId& device, const QString& failure, const QString& message,
                             const QElapsedTimer& since) {
    DeviceRecord entry;
    entry.port = device.port;
    entry.adapter = device.adapter;
    entry.outcome = QStringLiteral("failed");
    entry.failure = failure;
    entry.message = message;
    return record(entry, since).isEmpty();
}

QStringList Recorder::record(DeviceRecord entry, const QElapsedTimer& since) {
    if (!m_log.isOpen() && !m_records.isOpen())
        return {};
    entry.time = m_console.env().now();
    entry.source = m_source;
    entry.sha256 = m_sha256;
    entry.ms = since.elapsed();
    entry.version = QStringLiteral(PROGRAMMER_VERSION);
    entry.host = QSysInfo::machineHostName();
    entry.operatorName = m_operatorName;
    entry.batch = m_batch;
    QStringList missed;
    // Both places are tried whatever the other gives: if the log fails, the database still gets
    // the record, and only the log is named as missed.
    const std::pair<QString, QString> outcomes[] = {
        {words::text(words::kIntoLog),
         m_log.isOpen() ? m_log.append(recordLine(entry)) : QString()},
        {words::text(words::kIntoRecords), m_records.keep(entry)}};
    for (const auto& [place, error] : outcomes) {
        if (!error.isEmpty()) {
            m_console.error(words::text(words::kRecordNotKept).arg(error, entry.port));
            missed << place;
        }
    }
    return missed;
}

int Recorder::finish(const QStringList& ports, int code) {
    // No work was begun on these ports, so the timer starts here and their duration comes out near
    // 0.
    QElapsedTimer none;
    none.start();
    for (const QString& port : ports) {
        // The lock is held for the lookup only, not while the failure is recorded.
        const bool reached = [&] {
            const std::lock_guard lock(m_mutex);
            return m_reached.count(port) > 0;
        }();
        if (reached)
            continue;
        const QString path = link::portPath(link::portArgument(port));
        recordFailure({path, adapterOf(path, m_adapters)}, failure::kPortOpen,
                      words::text(words::kPortNotOpened), none);
    }
    return code;
}

} // namespace programmer::cli

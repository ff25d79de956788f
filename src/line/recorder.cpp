/*
 * Carries each device's outcome from its programming into the log and the database. Work wrapped
 * by around() gets the adapter and a timer, program() adds the backup and clock hooks to the
 * command layer's steps, and keep() or recordFailure() builds an entry that record() completes and
 * sends out. finish() adds entries for ports that around() never marked as reached. The mutex
 * guards only that set of marks, so open(), label() and around() have to be done before the ports'
 * threads start.
 */
#include "recorder.h"

#include "adapter.h"
#include "backup.h"
#include "words_text.h"

#include "file/file_identity.h"
#include "file/native_path.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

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
    // A missing identity on either side counts as different files.
    return first && second && first->node && second->node && *first->node == *second->node;
}

} // namespace

QString messageOf(const panel::device::Result& result) {
    const QString message = QString::fromStdString(result.message);
    if (result.code != outcomes::Code::Backup)
        return message;
    // One code covers two failures: with `held` set the device was read but its content could not
    // be saved; without it the reading itself failed.
    return words::text(result.held ? words::kBackupNotSaved : words::kBackupNotRead).arg(message);
}

Recorder::Recorder(Console& console, const QString& source, const image::Image& image)
    : m_console(console), m_image(image), m_records(console) {
    // An existing file is named by its absolute path, so the record does not depend on the current
    // folder. A "port:" source stays as given even if a file has that name.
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
        m_backupFolder = backupFolder;
    }
    // Last, because opening a server's records starts a delivery thread, which is pointless once
    // the log or the backup folder has been refused.
    return recordsTarget.isEmpty() || m_records.open(recordsTarget, logPath);
}

PortWork Recorder::around(const QStringList& ports, DeviceWork work) {
    // Listed once for all ports, and only when a record or a backup name will need it. The
    // returned work reads this list and holds a pointer to the recorder, which must therefore
    // outlive it.
    if (m_log.isOpen() || m_records.isOpen() || keepsBackups())
        m_adapters = m_console.env().ports();
    return [this, ports, work = std::move(work)](link::SerialLink& link, int index,
                                                 PortOutcome& outcome) -> int {
        QElapsedTimer since;
        since.start();
        {
            const std::lock_guard lock(m_mutex);
            // Marked before the work runs: a device that fails later has its own entry, and
            // finish() must not add a second one.
            m_reached.insert(ports[index]);
        }
        return work(link, index, outcome, {link.portPath(), adapterOf(link.portPath(), m_adapters)},
                    since);
    };
}

DeviceRun Recorder::program(link::SerialLink& link, const DeviceId& device,
                            const QElapsedTimer& since, panel::device::Steps steps,
                            const link::Clock& clock) {
    DeviceRun run{device, since, {}, {}, {}};
    // Both hooks refer to `run` and to this call's parameters, so they may be called only until
    // this method returns.
    if (keepsBackups())
        steps.keepBackup = [&](const image::Image& held) {
            const QString name =
                backupName(m_console.env().now(),
                           device.adapter ? device.adapter->serialNumber : QString(), device.port);
            const BackupFile saved = saveBackup(m_backupFolder, name, held);
            run.backup = saved.path;
            return saved.error.toStdString();
        };
    if (clock)
        steps.clock = [&] {
            // The clock is asked once, so the time sent to the device and the time in the record
            // are the same.
            run.clockSet = clock();
            return link::clockReadingOf(run.clockSet);
        };
    run.result = panel::device::program(link, m_image, steps);
    // The hook stores the path whether or not the saving worked; clearing it keeps the record from
    // naming a backup after a failure.
    if (run.result.code == outcomes::Code::Backup) {
        run.backup.clear();
        m_console.error(
            words::text(words::kNotWrittenWithoutBackup).arg(device.port, messageOf(run.result)));
    }
    return run;
}

void Recorder::keep(const DeviceRun& run, int& code, QString& text, const QString& message) {
    DeviceRecord entry;
    entry.port = run.device.port;
    entry.adapter = run.device.adapter;
    entry.backup = run.backup;
    if (run.result.held)
        entry.previous = QByteArray(reinterpret_cast<const char*>(run.result.held->data()),
                                    qsizetype(run.result.held->size()));
    entry.resent = run.result.resent;
    entry.clockSet = run.clockSet;
    entry.clockDrift = run.result.clockDrift;
    // The caller's code outranks the result: a device that was verified but ends with a failing
    // code is "failed", while success without verification is "written".
    entry.outcome = code != kSuccess      ? QStringLiteral("failed")
                    : run.result.verified ? QStringLiteral("verified")
                                          : QStringLiteral("written");
    if (code != kSuccess) {
        const QString kind = QString::fromUtf8(outcomes::kindOf(run.result.code));
        // A code that failed while the result names no kind is filed under the kind of Other.
        entry.failure =
            kind.isEmpty() ? QString::fromUtf8(outcomes::kindOf(outcomes::Code::Other)) : kind;
        entry.message = message;
    }
    // A lost record turns a success into a failure, but an entry that did reach the other place
    // still says "written" or "verified". A device that had already failed keeps its code and
    // text.
    if (const QStringList missed = record(entry, run.since);
        !missed.isEmpty() && code == kSuccess) {
        text += words::text(words::kRecordMissed).arg(missed.join(words::text(words::kAnd)));
        code = kDeviceFailure;
    }
}

bool Recorder::recordFailure(const DeviceId& device, outcomes::Code failure, const QString& message,
                             const QElapsedTimer& since) {
    DeviceRecord entry;
    entry.port = device.port;
    entry.adapter = device.adapter;
    entry.outcome = QStringLiteral("failed");
    entry.failure = QString::fromUtf8(outcomes::kindOf(failure));
    entry.message = message;
    // Also true when neither a log nor a database is open, since nothing was missed.
    return record(entry, since).isEmpty();
}

QStringList Recorder::record(DeviceRecord entry, const QElapsedTimer& since) {
    if (!m_log.isOpen() && !m_records.isOpen())
        return {};
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.time = m_console.env().now();
    entry.source = m_source;
    entry.sha256 = m_sha256;
    entry.ms = since.elapsed();
    entry.version = QStringLiteral(PROGRAMMER_VERSION);
    entry.host = QSysInfo::machineHostName();
    entry.operatorName = m_operatorName;
    entry.batch = m_batch;
    QStringList missed;
    // Both places are tried even if the first fails, so an entry the log refuses can still reach
    // the database. A place that is not open gives an empty error and does not count as missed.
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
    // No work was timed for these ports, so their entries get a duration close to zero.
    QElapsedTimer none;
    none.start();
    for (const QString& port : ports) {
        // The lock covers the lookup alone and is released before the entry is written.
        const bool reached = [&] {
            const std::lock_guard lock(m_mutex);
            return m_reached.count(port) > 0;
        }();
        if (reached)
            continue;
        const QString path = link::portPath(link::portArgument(port));
        recordFailure({path, adapterOf(path, m_adapters)}, outcomes::Code::PortOpen,
                      words::text(words::kPortNotOpened), none);
    }
    // The code stays as it was even when an entry could not be kept; record() has then said so on
    // the console.
    return code;
}

} // namespace programmer::cli

#pragma once

#include "device_log.h"
#include "environment.h"
#include "port_session.h"
#include "records_sink.h"

#include "image/image.h"
#include "link/device.h"

#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>

namespace programmer::cli {

// A device as its record names it: the port as the command was given it, and the adapter
// behind it when the system lists one.
struct DeviceId {
    QString port;
    std::optional<link::PortInfo> adapter;
};

// The message of a failure that a device's work threw (a port failure, a transfer that the
// device did not complete).
QString failureMessage(const std::exception& error);

// One device's work under way. Its image write goes through here, so that the image bytes
// sent again after a wrong echo are counted and a write read back is recorded as verified.
class DeviceRun {
public:
    // link::writeProven, keeping what it saw.
    void writeImage(link::SerialLink& link, const image::Image& image, link::ReadBack readBack,
                    const link::Progress& progress = {},
                    const std::function<void()>& readBackStarts = {});
    int resent() const { return m_report.resent; }
    // The image was read back and found the same.
    bool verified() const { return m_report.readBack; }
    // link::setClock with the time `now` gives, keeping that time for the record. First the
    // device's clock is read, and how far it was off is kept (when it showed a valid time).
    bool setClock(link::SerialLink& link, const link::Clock& now);
    QDateTime clockSet() const { return m_clockSet; }
    std::optional<qint64> clockDrift() const { return m_clockDrift; }
    // The kind of failure (failure_codes.h) of work that returns a failing code.
    void fail(const QString& code) { m_failure = code; }
    QString failure() const { return m_failure; }

private:
    link::WriteReport m_report;
    QDateTime m_clockSet;
    std::optional<qint64> m_clockDrift;
    QString m_failure;
};

// The work on one open port (as PortWork), with the device's run to write through.
using DeviceWork =
    std::function<int(link::SerialLink& link, int index, QString& outcome, DeviceRun& run)>;

// What --log, --records and --backup keep of every device that a command writes with one image:
// what the device held before (a .cff file in the backup folder; a device whose backup fails is not
// written) and one log line after it, whatever the outcome. Used by the threads of all ports at
// once.
class Recorder {
public:
    // `source` is the configuration as the command was given it.
    Recorder(Console& console, const QString& source, const image::Image& image);

    // Opens the log and the records' database and prepares the backup folder; any may be
    // empty (not asked for). False after saying on the console why one cannot be used.
    bool open(const QString& logPath, const QString& backupFolder,
              const QString& recordsTarget = {});
    // Who runs the command and the batch its devices belong to, kept in every record.
    void label(const QString& operatorName, const QString& batch) {
        m_operatorName = operatorName;
        m_batch = batch;
    }
    // At the end of the command: the records still on their way get a last chance.
    void finishRecords() { m_records.finish(); }
    bool keepsBackups() const { return !m_backupFolder.isEmpty(); }

    // `work` for runOnPorts on `ports`, kept as run() keeps it; the adapters are those the
    // system lists now.
    PortWork around(const QStringList& ports, DeviceWork work);

    // The work on one device: its backup first when asked, then `work`, then its log line,
    // written before this returns. A failure that `work` throws is logged and thrown on.
    // `since` is when the device's work began. `kept`, when given, gets the device's record
    // (also when `work` throws); `backupProgress` counts the backup's bytes.
    int run(link::SerialLink& link, const DeviceId& device, int index, QString& outcome,
            const DeviceWork& work, const QElapsedTimer& since, DeviceRecord* kept = nullptr,
            const link::Progress& backupProgress = {});

    // The log line of a device that failed before run() (its port did not open, it did not
    // answer); false when the log could not take it (said on the console).
    bool recordFailure(const DeviceId& device, const QString& failure, const QString& message,
                       const QElapsedTimer& since);

    // After runOnPorts: a log line for each port whose work never began, since its port
    // could not be opened. Returns `code`.
    int finish(const QStringList& ports, int code);

private:
    // Appends the log line and keeps the record as asked; where it could not go (said on
    // the console), empty when it went everywhere.
    QStringList record(DeviceRecord record, const QElapsedTimer& since);
    // The backup of the device; its file, or nothing after saying why on the console.
    std::optional<QString> backUp(link::SerialLink& link, const DeviceId& device, QString& message,
                                  QByteArray& held, const link::Progress& progress);

    Console& m_console;
    QString m_source;
    image::Image m_image;
    QString m_sha256;
    DeviceLog m_log;
    RecordsSink m_records;
    QString m_backupFolder;
    QString m_operatorName;
    QString m_batch;
    QList<link::PortInfo> m_adapters;
    std::mutex m_mutex;
    std::set<QString> m_reached; // ports whose work began
};

} // namespace programmer::cli

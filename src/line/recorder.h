#pragma once

#include "device_log.h"
#include "environment.h"
#include "port_session.h"
#include "records_sink.h"

#include "image/image.h"
#include "link/device.h"
#include "panel/device_commands.h"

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

// One device's programming as the recorder keeps it: the command layer's outcome, and what
// the record adds (the backup's file, the time its clock was set to, how long it took).
struct DeviceRun {
    DeviceId device;
    QElapsedTimer since; // when the device's work began
    QString backup;      // the file of its backup; empty: none
    QDateTime clockSet;  // invalid: not set
    panel::device::Result result;
};

// The message that a device's record keeps of its failure: the link's or the port's own, or
// why its backup failed.
QString messageOf(const panel::device::Result& result);

// The work on one open port (as PortWork), for the device that the recorder names.
using DeviceWork = std::function<int(link::SerialLink& link, int index, PortOutcome& outcome,
                                     const DeviceId& device, const QElapsedTimer& since)>;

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

    // `work` for runOnPorts on `ports`, with each port's device as the records name it; the
    // adapters are those the system lists now.
    PortWork around(const QStringList& ports, DeviceWork work);

    // Programs the device through the command layer as `steps` ask, its backup first when
    // the recorder keeps backups (a device whose backup fails is not written); with `clock`,
    // its clock is then set to the time that gives.
    DeviceRun program(link::SerialLink& link, const DeviceId& device, const QElapsedTimer& since,
                      panel::device::Steps steps, const link::Clock& clock = {});

    // The device's log line and record, written before this returns: its outcome as the
    // face rendered it, `code` its exit code and `text` the words of its line, which say so
    // (and the code turns to a failure) when the record did not go everywhere. `message`
    // is why it failed.
    void keep(const DeviceRun& run, int& code, QString& text, const QString& message);

    // The log line of a device that failed before it was programmed (it did not answer);
    // false when the log could not take it (said on the console).
    bool recordFailure(const DeviceId& device, outcomes::Code failure, const QString& message,
                       const QElapsedTimer& since);

    // After runOnPorts: a log line for each port whose work never began, since its port
    // could not be opened. Returns `code`.
    int finish(const QStringList& ports, int code);

private:
    // Appends the log line and keeps the record as asked; where it could not go (said on
    // the console), empty when it went everywhere.
    QStringList record(DeviceRecord record, const QElapsedTimer& since);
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

#include "station.h"

#include "adapter.h"
#include "interrupt.h"
#include "json_lines.h"
#include "words_text.h"

#include "file/native_path.h"
#include "link/device.h"
#include "link/serial_link.h"
#include "panel/device_commands.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace programmer::cli {

struct Station::Job {
    QString name; // the link's name in the folder
    Plug plug;
    DeviceId device; // the link's path and the adapter behind it
    std::unique_ptr<QThread> thread;
    Result result;
};

namespace {

// The second signal stops the running exchanges: the link gives up at its next byte once
// it watches the flag that interrupt::install() sets at that signal.
void stopAtSecondSignal(link::SerialLink& link) {
    link.setStopFlag(&interrupt::stopFlag());
}

// A port that has just appeared may be held for a moment (the system's modem manager
// opens every new serial port to probe it) or not yet be open to its group (udev sets its
// rights just after making the node): its open is tried again for this long before the
// device counts as failed, with this pause between the tries.
constexpr int kPlugInOpenMs = 2000;
constexpr int kPlugInRetryPauseMs = 50;

panel::device::Result openAfterPlugIn(link::SerialLink& link) {
    const QDeadlineTimer deadline(kPlugInOpenMs);
    for (;;) {
        panel::device::Result opened = panel::device::open(link);
        if (opened.code != outcomes::Code::PortOpen || deadline.hasExpired() ||
            interrupt::stopFlag())
            return opened;
        QThread::msleep(
            std::min<unsigned long>(kPlugInRetryPauseMs, ulong(deadline.remainingTime())));
    }
}

// What the line names an adapter by: its link's name (udev's names hold the maker, the
// model and the serial number), and the serial number the system knows when the name does
// not show it.
QString adapterLabel(const QString& name, const DeviceId& device) {
    const QString serial = device.adapter ? device.adapter->serialNumber : QString();
    return serial.isEmpty() || name.contains(serial)
               ? name
               : words::text(words::kAdapterWithSerial).arg(name, serial);
}

} // namespace

Station::Plug Station::plugAt(const QString& path) {
    Plug plug;
    struct stat st {};
    if (::lstat(file::nativePath(path).c_str(), &st) != 0)
        return plug;
    plug.node = QFileInfo(path).canonicalFilePath();
    plug.inode = quint64(st.st_ino);
    plug.changedNs = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return plug;
}

Station::Station(Console& console, Recorder& recorder, const image::Image& image,
                 const StationOptions& options)
    : m_console(console), m_recorder(recorder), m_image(image), m_options(options),
      m_pattern(QRegularExpression::wildcardToRegularExpression(
          options.pattern.isEmpty() ? QStringLiteral("*") : options.pattern)),
      m_ports(console.env().ports), m_watch(options.folder, [this] { scan(); }),
      m_board(console, !options.json) {}

Station::~Station() {
    // run() returns only when no job is left; this is for a station that never ran.
    for (auto& [name, job] : m_running)
        job->thread->wait();
}

int Station::run() {
    interrupt::install(2);
    interrupt::keepCommandStatus();
    if (interrupt::wakeDescriptor() >= 0) {
        m_signals =
            std::make_unique<QSocketNotifier>(interrupt::wakeDescriptor(), QSocketNotifier::Read);
        QObject::connect(m_signals.get(), &QSocketNotifier::activated, &m_loop,
                         [this] { onSignal(); });
    }
    m_console.errBytes(words::text(words::kStationWaiting).arg(m_options.folder).toUtf8());
    m_watch.start();
    if (interrupt::count() > 0)
        onSignal();
    if (!(m_stopping && m_running.empty()))
        m_loop.exec();
    m_board.close();
    if (m_options.json)
        m_console.errBytes(
            (words::text(words::kStationTotals).arg(m_written).arg(m_failed) + QLatin1Char('\n'))
                .toUtf8());
    else
        m_console.out(words::text(words::kStationTotals).arg(m_written).arg(m_failed));
    return m_failed == 0 ? kSuccess : kDeviceFailure;
}

// Compares the links in the folder with those seen: a link that has gone (or leads
// nowhere, or was made anew) is forgotten, so that its next plug-in is written again; a
// new one is started unless its previous plug-in is still being written (it is taken up
// when that ends).
void Station::scan() {
    if (m_stopping)
        return;
    const QDir folder(m_options.folder);
    std::map<QString, Plug> present;
    if (folder.exists()) {
        const QStringList names = folder.entryList(
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            if (!m_pattern.match(name).hasMatch())
                continue;
            const Plug plug = plugAt(folder.filePath(name));
            if (!plug.node.isEmpty() && !QFileInfo(plug.node).isDir())
                present[name] = plug;
        }
    }
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        const auto now = present.find(it->first);
        if (now != present.end() && now->second == it->second) {
            ++it;
            continue;
        }
        // Its device was taken away: the adapter waits for the next one.
        if (!m_running.count(it->first))
            m_board.show(it->first, words::text(words::kWaitingForDevice));
        it = m_seen.erase(it);
    }
    bool started = false;
    for (const auto& [name, plug] : present) {
        if (m_seen.count(name) || m_running.count(name))
            continue;
        if (!started)
            m_ports.expect();
        started = true;
        start(name, plug);
    }
    if (started)
        m_ports.refresh();
}

void Station::start(const QString& name, const Plug& plug) {
    m_seen[name] = plug;
    auto job = std::make_unique<Job>();
    job->name = name;
    job->plug = plug;
    const QString path = QDir(m_options.folder).absoluteFilePath(name);
    job->device.port = path;
    Job* running = job.get();
    // QThreads, not bare threads: the serial port's notifiers need a thread Qt knows.
    job->thread.reset(QThread::create([this, running] { running->result = work(*running); }));
    QObject::connect(job->thread.get(), &QThread::finished, &m_loop,
                     [this, name] { finished(name); });
    m_running[name] = std::move(job);
    m_board.setHeading(countsText());
    m_board.show(name, words::text(words::kConnecting));
    running->thread->start();
}

// On the job's own thread: open and probe, then the command layer's backup, write, verification
// and clock as the recorder keeps them; a device that fails before it is programmed is logged
// here.
Station::Result Station::work(Job& job) {
    QElapsedTimer since;
    since.start();
    link::SerialLink link;
    link.setPortName(job.plug.node);
    stopAtSecondSignal(link);
    panel::device::Result failed = openAfterPlugIn(link);
    if (failed.ok()) {
        m_board.show(job.name, words::text(words::kProbing));
        failed = panel::device::probe(link);
        job.device.adapter = m_ports.adapterOf(job.plug.node);
        if (failed.ok()) {
            const Result result = program(link, job, since);
            link.close();
            return result;
        }
    }
    link.close();
    if (!job.device.adapter)
        job.device.adapter = m_ports.adapterOf(job.plug.node);
    const QString message = failed.code == outcomes::Code::NoAnswer
                                ? words::text(outcomes::lineOf(failed.code))
                                : messageOf(failed);
    m_recorder.recordFailure(job.device, failed.code, message, since);
    return {false, message, QString::fromUtf8(outcomes::kindOf(failed.code)), {}};
}

// Programs the device: its backup as the recorder keeps them, the write, the reading back and
// the clock as asked; the outcome in the words of its line, after its record is kept.
Station::Result Station::program(link::SerialLink& link, Job& job, const QElapsedTimer& since) {
    using panel::device::Stage;
    // Each transfer's bytes count afresh: the backup, the write, then the reading back.
    QString what;
    int done = 0;
    panel::device::Steps steps;
    steps.readBack = m_options.verify ? link::ReadBack::Always : link::ReadBack::WhenUnsteady;
    steps.stageStarts = [&](Stage stage) {
        done = 0;
        what = words::text(stage == Stage::Backup    ? words::kBackingUp
                           : stage == Stage::Writing ? words::kWriting
                                                     : words::kVerifying);
        if (stage == Stage::Clock)
            m_board.show(job.name, words::text(words::kSettingClock));
    };
    steps.progress = [&] { m_board.progress(job.name, what, ++done, int(image::kImageSize)); };
    const DeviceRun run = m_recorder.program(link, job.device, since, steps,
                                             m_options.clock ? m_console.env().now : link::Clock());
    const panel::device::Result& result = run.result;
    int code = kSuccess;
    QString text;
    QString message;
    if (result.ok()) {
        text = result.verified ? words::text(words::kWrittenAndVerified)
                               : words::text(words::kWritten);
        if (m_options.clock)
            text += words::text(words::kAndClockSet);
    } else {
        code = exitStatusOf(result.code);
        // The failures the line names in a few words; the rest in the link's own.
        const QString line = QString::fromUtf8(outcomes::lineOf(result.code));
        const bool ownWords =
            result.code == outcomes::Code::ClockNotSet || result.code == outcomes::Code::Backup;
        text = ownWords ? line : messageOf(result);
        message = result.code == outcomes::Code::Backup ? messageOf(result) : text;
    }
    m_recorder.keep(run, code, text, message);
    const char* kind = result.ok() ? "" : outcomes::kindOf(result.code);
    return {code == kSuccess, text, QString::fromUtf8(kind), result.clockDrift};
}

void Station::finished(const QString& name) {
    const auto it = m_running.find(name);
    if (it == m_running.end())
        return;
    const std::unique_ptr<Job> job = std::move(it->second);
    m_running.erase(it);
    job->thread->wait();
    report(*job, job->result);
    scan();
    endWhenIdle();
}

// One line for the device, after its log line is on the disk: the adapter, the outcome and
// the running count; a bell on a terminal when it failed.
void Station::report(const Job& job, const Result& result) {
    ++(result.ok ? m_written : m_failed);
    const QString outcome =
        result.ok ? result.text : words::text(words::kFailedBecause).arg(result.text);
    const Tone tone = result.ok ? Tone::Done : Tone::Failed;
    m_board.setHeading(countsText());
    m_board.show(job.name, outcome, tone);
    if (m_options.json)
        m_console.outBytes(jsonLine(
            {{"adapter", jsonText(job.name)},
             {"port", jsonText(job.device.port)},
             {"serialNumber",
              jsonTextOrNull(job.device.adapter ? job.device.adapter->serialNumber : QString())},
             {"outcome", result.ok ? "ok" : "failed"},
             {"exit", result.ok ? int(kSuccess) : int(kDeviceFailure)},
             {"text", result.ok ? jsonText(result.text) : Json()},
             {"message", result.ok ? Json() : jsonText(result.text)},
             {"failure", jsonTextOrNull(result.failure)},
             {"clockDrift", result.clockDrift ? Json(*result.clockDrift) : Json()},
             {"written", m_written},
             {"failed", m_failed}}));
    else
        m_board.print(words::text(words::kStationDeviceLine)
                          .arg(shownSafely(adapterLabel(job.name, job.device)), outcome)
                          .arg(m_written)
                          .arg(m_failed),
                      tone);
    if (!result.ok && m_console.terminal())
        m_console.env().writeErr("\a");
}

QString Station::countsText() const {
    return words::text(words::kStationCounts).arg(m_written).arg(m_failed).arg(m_running.size());
}

void Station::onSignal() {
    char drained[64];
    while (::read(interrupt::wakeDescriptor(), drained, sizeof drained) > 0) {
    }
    const int received = interrupt::count();
    if (received >= 1 && !m_stopping) {
        m_stopping = true;
        m_watch.stop();
        if (!m_running.empty())
            m_console.errBytes(words::text(words::kStationStopping).arg(m_running.size()).toUtf8());
    }
    if (received >= 2 && !m_running.empty())
        m_console.errBytes(QByteArray(words::kStationInterrupting));
    endWhenIdle();
}

void Station::endWhenIdle() {
    if (m_stopping && m_running.empty())
        m_loop.quit();
}

} // namespace programmer::cli

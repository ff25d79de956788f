#pragma once

#include "adapter.h"
#include "environment.h"
#include "folder_watch.h"
#include "recorder.h"
#include "station_board.h"

#include "image/image.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QString>

#include <map>
#include <memory>

namespace programmer::cli {

struct StationOptions {
    QString folder;     // the folder of device links to watch
    QString pattern;    // wildcard for the links' names; empty: every link
    bool verify = true; // every device read back after its write
    bool clock = false;
    bool json = false; // each device's outcome as one JSON object a line
};

// A production station: every device link that appears in the watched folder is opened
// (a port busy right after it appeared is tried again for up to 2 s), probed,
// backed up (as the recorder is asked to), written, verified and given the time (as
// asked), logged, and reported in one line on stdout with a running count (or, with --json,
// one JSON object); on a terminal, a live line per adapter shows what it is doing. An adapter is
// written once per plug-in: not again until its link has gone and come back. Adapters
// plugged in together are written at the same time, each on its own thread.
//
// The first SIGINT, SIGTERM or SIGHUP stops taking new adapters and lets the running
// writes finish; the second stops their exchanges; then a summary. Exit 0 when no device
// failed, 3 otherwise.
class Station {
public:
    Station(Console& console, Recorder& recorder, const image::Image& image,
            const StationOptions& options);
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // Runs until a signal ends it, as above; the exit code.
    int run();

    // One plug-in of an adapter: the device node its link leads to, and the link itself
    // (made anew on every plug-in, so another inode or change time).
    struct Plug {
        QString node;
        quint64 inode = 0;
        qint64 changedNs = 0;
        bool operator==(const Plug&) const = default;
    };
    // The plug-in that the link at `path` stands for; an empty node when it leads nowhere.
    static Plug plugAt(const QString& path);

private:
    struct Job;
    struct Result {
        bool ok = false;
        QString text;    // the outcome, or why it failed
        QString failure; // the kind of failure (words/outcomes.h)
        std::optional<qint64> clockDrift;
    };

    void scan();
    void start(const QString& name, const Plug& plug);
    Result work(Job& job);
    Result program(link::SerialLink& link, Job& job, const QElapsedTimer& since);
    void finished(const QString& name);
    void onSignal();
    void report(const Job& job, const Result& result);
    void endWhenIdle();
    // The live lines' heading: the devices written and failed, the adapters at work.
    QString countsText() const;

    Console& m_console;
    Recorder& m_recorder;
    image::Image m_image;
    StationOptions m_options;
    QRegularExpression m_pattern;
    PortListing m_ports;
    FolderWatch m_watch;
    StationBoard m_board;
    QEventLoop m_loop;
    std::unique_ptr<QSocketNotifier> m_signals;
    std::map<QString, Plug> m_seen; // the links written in their present plug-in
    std::map<QString, std::unique_ptr<Job>> m_running;
    bool m_stopping = false;
    int m_written = 0;
    int m_failed = 0;
};

} // namespace programmer::cli

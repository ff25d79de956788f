#pragma once

#include <QFileSystemWatcher>
#include <QString>

#include <functional>

namespace programmer::cli {

// Calls `changed` whenever what a folder holds may have changed, through the system's file
// notifications (inotify), never by polling. The folder may be missing at the start and may
// go and come back (udev removes /dev/serial/by-id with the last adapter and makes it anew
// with the next): its nearest existing ancestor is watched meanwhile, so the folder is
// taken up again as soon as it is there.
class FolderWatch {
public:
    FolderWatch(const QString& folder, std::function<void()> changed);
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching and calls `changed` once for what is there already.
    void start();
    // Watches no more; `changed` is not called again.
    void stop();

private:
    void arm();

    QString m_folder;
    std::function<void()> m_changed;
    QFileSystemWatcher m_watcher;
    bool m_running = false;
};

} // namespace programmer::cli

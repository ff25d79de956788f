/*
 * Turns directory notifications into calls of a callback: each one re-aims the watches, then
 * reports. One flag, set by start() and cleared by stop(), decides whether a notification counts.
 * The callback is told nothing of what changed, so it must look for itself.
 */
#include "folder_watch.h"

#include <QDir>
#include <QFileInfo>

namespace programmer::cli {

FolderWatch::FolderWatch(const QString& folder, std::function<void()> changed)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())),
      m_changed(std::move(changed)) {
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_watcher,
                     [this](const QString&) {
                         if (!m_running)
                             return;
                         // Before the callback, so that a folder that has just appeared is already
                         // watched when its content is read.
                         arm();
                         m_changed();
                     });
}

void FolderWatch::start() {
    m_running = true;
    arm();
    m_changed();
}

void FolderWatch::stop() {
    m_running = false;
    const QStringList watched = m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
}

// The folder when it is there, and always the nearest existing folder above it: that one
// tells when the folder itself is made or removed.
void FolderWatch::arm() {
    QStringList wanted;
    if (QFileInfo(m_folder).isDir())
        wanted << m_folder;
    QString above = QFileInfo(m_folder).path();
    // The root is its own parent, which ends the climb. With /dev/serial gone, a wish for
    // /dev/serial/by-id ends at /dev.
    while (!QFileInfo(above).isDir() && above != QFileInfo(above).path())
        above = QFileInfo(above).path();
    wanted << above;
    QStringList gone;
    for (const QString& path : m_watcher.directories())
        if (!wanted.contains(path))
            gone << path;
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    for (const QString& path : wanted)
        if (!m_watcher.directories().contains(path))
            m_watcher.addPath(path);
}

} // namespace programmer::cli

#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Paths that are not regular files, made in a test's own folder: what a save must refuse
// to replace and a load must refuse to read (at once, without blocking).
struct SpecialFile {
    QString name;   // inside the folder
    QString reason; // a word the refusal must contain
};

// The names for QTest rows; a device node needs root to be made, so its rows are left out
// otherwise.
inline QList<SpecialFile> specialFileKinds() {
    QList<SpecialFile> kinds{
        {QStringLiteral("fifo.cff"), QStringLiteral("FIFO")},
        {QStringLiteral("dir.cff"), QStringLiteral("каталог")},
        {QStringLiteral("link-to-fifo.cff"), QStringLiteral("FIFO")},
        {QStringLiteral("link-to-dir.cff"), QStringLiteral("каталог")},
        {QStringLiteral("loop.cff"), QStringLiteral("петлю")},
    };
    if (::geteuid() == 0) {
        kinds << SpecialFile{QStringLiteral("node.cff"), QStringLiteral("устройство")};
        kinds << SpecialFile{QStringLiteral("link-to-node.cff"), QStringLiteral("устройство")};
    }
    return kinds;
}

// Makes every special file of specialFileKinds() in `folder`.
inline bool makeSpecialFiles(const QString& folder) {
    const auto at = [&](const char* name) { return QFile::encodeName(folder + '/' + name); };
    bool ok = ::mkfifo(at("fifo.cff").constData(), 0644) == 0 &&
              QDir(folder).mkdir(QStringLiteral("dir.cff")) &&
              ::symlink("fifo.cff", at("link-to-fifo.cff").constData()) == 0 &&
              ::symlink("dir.cff", at("link-to-dir.cff").constData()) == 0 &&
              ::symlink("loop-back.cff", at("loop.cff").constData()) == 0 &&
              ::symlink("loop.cff", at("loop-back.cff").constData()) == 0;
    if (ok && ::geteuid() == 0)
        ok = ::mknod(at("node.cff").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
             ::symlink("node.cff", at("link-to-node.cff").constData()) == 0;
    return ok;
}

// Adds one QTest row per special file; the test reads the columns "name" and "reason".
inline void addSpecialFileRows() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    for (const SpecialFile& kind : specialFileKinds())
        QTest::newRow(qPrintable(kind.name)) << kind.name << kind.reason;
}

// What the folder holds, each entry with its type, to prove that nothing changed.
inline QStringList folderState(const QString& folder) {
    QStringList state;
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        struct stat st {};
        ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(info.fileName())
                     .arg(st.st_mode, 0, 8)
                     .arg(st.st_size)
                     .arg(info.isSymLink() ? info.symLinkTarget() : QString());
    }
    return state;
}

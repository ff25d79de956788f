#pragma once

#include <QString>

namespace programmer::cli {

// One station per watched folder: two stations on one folder would both take every
// adapter that appears, and each would find the other's port busy. The lock is an flock()
// on a file named after the folder (under /run/lock, or the temporary folder where there is
// none) that holds the station's process number; it dies with the process, so a station
// that crashed never keeps the next one out.
class StationLock {
public:
    // Takes the lock of `folder`, which need not exist yet.
    explicit StationLock(const QString& folder);
    ~StationLock();
    StationLock(const StationLock&) = delete;
    StationLock& operator=(const StationLock&) = delete;

    // Whether another station holds the folder: then the lock is not taken.
    bool taken() const { return m_taken; }
    // The process of the station that holds the folder, as a message names it ("процесс
    // 1234, programmer-cli"); empty when this one holds it.
    QString holder() const { return m_holder; }
    // Why no lock could be made at all (no lock file can be created); the station then runs
    // without one. Empty otherwise.
    QString problem() const { return m_problem; }

    // What tells two spellings of one folder apart from two folders: its absolute path with
    // the links of the part that exists resolved.
    static QString identity(const QString& folder);

private:
    int m_fd = -1;
    QString m_path;
    bool m_taken = false;
    bool m_owner = false; // this station made or may write the lock file
    QString m_holder;
    QString m_problem;
};

} // namespace programmer::cli

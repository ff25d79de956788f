#include "file/config_file.h"
#include "file/file_access.h"
#include "support/file_size_limit.h"
#include "support/special_files.h"
#include "support/test_files.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace programmer;

namespace {

std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

// The one save path and the one load path that every program of the project uses.
class TestFileAccess : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(makeSpecialFiles(m_dir->path()));
    }

    void saveRefusesWhatIsNotARegularFile_data() { addSpecialFileRows(); }
    void saveRefusesWhatIsNotARegularFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QStringList before = folderState(m_dir->path());
        QElapsedTimer timer;
        timer.start();
        const std::string error = file::saveFile(native(m_dir->filePath(name)), "bytes");
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
        QCOMPARE(QString::fromStdString(file::writeTargetProblem(native(m_dir->filePath(name)))),
                 QString::fromStdString(error));
        QCOMPARE(folderState(m_dir->path()), before);
    }

    void loadRefusesWhatIsNotARegularFile_data() { addSpecialFileRows(); }
    void loadRefusesWhatIsNotARegularFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QElapsedTimer timer;
        timer.start();
        const file::LoadResult loaded =
            file::loadFile(native(m_dir->filePath(name)), 256, file::SizeLimit::Prefix);
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(!loaded.bytes);
        QVERIFY2(QString::fromStdString(loaded.error).contains(reason), loaded.error.c_str());
    }

    // No room for the new bytes (a file size limit stands in for a full disk): the old file
    // stays byte for byte and nothing is left beside it.
    void failedWriteLeavesTheOldFile() {
        const QString path = m_dir->filePath(QStringLiteral("old.cff"));
        const QByteArray old(256, '\x5A');
        QVERIFY(writeFile(path, old));
        const QStringList before = folderState(m_dir->path());
        std::string error;
        {
            FileSizeLimit limit(100);
            error = file::saveFile(native(path), std::string(256, '\x01'));
        }
        QVERIFY(!error.empty());
        QCOMPARE(readFile(path), old);
        QCOMPARE(folderState(m_dir->path()), before);
    }

    // A link to a regular file is kept; the file it ends at is replaced, keeping its rights.
    void saveThroughALinkReplacesTheFileItEndsAt() {
        const QString real = m_dir->filePath(QStringLiteral("real.cff"));
        const QString link = m_dir->filePath(QStringLiteral("link.cff"));
        QVERIFY(writeFile(real, "old"));
        QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
        QVERIFY(QFile::link(QStringLiteral("real.cff"), link));
        QCOMPARE(file::saveFile(native(link), "new bytes"), std::string());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("new bytes"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
    }

    void saveNamesAMissingFolder() {
        const std::string error =
            file::saveFile(native(m_dir->filePath(QStringLiteral("no/such.cff"))), "x");
        QVERIFY2(QString::fromStdString(error).contains(QStringLiteral("каталог")), error.c_str());
    }

    // A long name is fine: the new file beside it gets a name the file system can hold.
    void saveTakesTheLongestName() {
        const QString path = m_dir->filePath(QString(250, QLatin1Char('c')));
        QVERIFY(writeFile(path, "old"));
        QCOMPARE(file::saveFile(native(path), "new"), std::string());
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    void wholeLoadRefusesAFileOverItsLimit() {
        const QString path = m_dir->filePath(QStringLiteral("big.json"));
        QVERIFY(writeFile(path, QByteArray(2 * 1024 * 1024, ' ')));
        const file::LoadResult refused =
            file::loadFile(native(path), 1024 * 1024, file::SizeLimit::Whole);
        QVERIFY(!refused.bytes);
        QVERIFY2(refused.error.find("1048576") != std::string::npos, refused.error.c_str());
        const file::LoadResult prefix = file::loadFile(native(path), 256, file::SizeLimit::Prefix);
        QVERIFY(prefix.bytes);
        QCOMPARE(prefix.bytes->size(), std::size_t(256));
    }

    void logIsAppendedOrStartedAfresh() {
        const QString path = m_dir->filePath(QStringLiteral("trace.log"));
        QVERIFY(writeFile(path, "old\n"));
        std::string error;
        for (const bool truncate : {false, true}) {
            const int fd = file::openLog(native(path), error, truncate);
            QVERIFY2(fd >= 0, error.c_str());
            QCOMPARE(::write(fd, "new\n", 4), ssize_t(4));
            ::close(fd);
        }
        QCOMPARE(readFile(path), QByteArray("new\n"));
        QCOMPARE(file::openLog(native(m_dir->filePath(QStringLiteral("fifo.cff"))), error), -1);
        QVERIFY(!error.empty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_file_access.moc"

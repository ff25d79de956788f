/*
 * Checks the file layer below the configuration files: saving, loading, opening a log, the owner
 * of a descriptor and the result type that carries a value or a reason. init() gives each test a
 * fresh folder that already holds the special files, and the refusal tests run over the shared
 * rows that name them. Tests of a refused or failed save compare the folder's state before and
 * after, since such a save must leave nothing behind. Where checkWriteTarget is called, it must
 * give the same reason as saveFile, so that an early check and the save itself agree.
 */
#include "file/config_file.h"
#include "file/file_access.h"
#include "support/file_size_limit.h"
#include "support/special_files.h"
#include "support/test_files.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace programmer;

namespace {

// The file layer takes paths as bytes; encodeName gives the encoding that Qt itself uses for file
// names.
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
        // Made again for each row, so a special file that one row damaged cannot affect the next.
        QVERIFY(makeSpecialFiles(m_dir->path()));
    }

    void saveRefusesWhatIsNotARegularFile_data() { addSpecialFileRows(); }
    void saveRefusesWhatIsNotARegularFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Taken after init() made the special files, so they count as part of the state to be
        // kept.
        const QStringList before = folderState(m_dir->path());
        const file::Result<void> saved = file::saveFile(native(m_dir->filePath(name)), "bytes");
        QVERIFY(!saved);
        const std::string& error = saved.error();
        QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
        const file::Result<void> checked = file::checkWriteTarget(native(m_dir->filePath(name)));
        QVERIFY(!checked);
        // The whole text must match, not only the reason: a program may ask first and save later,
        // and the user should read the same message either way.
        QCOMPARE(QString::fromStdString(checked.error()), QString::fromStdString(error));
        QCOMPARE(folderState(m_dir->path()), before);
    }

    void loadRefusesWhatIsNotARegularFile_data() { addSpecialFileRows(); }
    void loadRefusesWhatIsNotARegularFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Prefix would accept a regular file of any greater length, so the refusal here comes from
        // the kind of file and not from its size.
        const file::Result<std::string> loaded =
            file::loadFile(native(m_dir->filePath(name)), 256, file::SizeLimit::Prefix);
        QVERIFY(!loaded.ok());
        QVERIFY2(QString::fromStdString(loaded.error()).contains(reason), loaded.error().c_str());
    }

    // No room for the new bytes (a file size limit stands in for a full disk): the old file
    // stays byte for byte and nothing is left beside it.
    void failedWriteLeavesTheOldFile() {
        const QString path = m_dir->filePath(QStringLiteral("old.cff"));
        // Old and new contents are both 256 bytes long, so only comparing the bytes tells them
        // apart.
        const QByteArray old(256, '\x5A');
        QVERIFY(writeFile(path, old));
        const QStringList before = folderState(m_dir->path());
        std::string error;
        {
            // Less than the 256 bytes to be written, so the write breaks off. The block ends the
            // limit before the file is read and compared.
            FileSizeLimit limit(100);
            const file::Result<void> saved = file::saveFile(native(path), std::string(256, '\x01'));
            QVERIFY(!saved);
            error = saved.error();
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
        // Owner may read and write, group may read: 0640, the mode checked at the end. A
        // replacement file made with default rights would usually have another one.
        QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
        // The link's target is relative and is resolved from the link's own folder, not from the
        // working directory of the test.
        QVERIFY(QFile::link(QStringLiteral("real.cff"), link));
        const file::Result<void> saved = file::saveFile(native(link), "new bytes");
        QVERIFY2(saved.ok(), saved.error().c_str());
        // A save that renamed its new file onto the link's own name would turn the link into a
        // regular file.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("new bytes"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        // The mask drops the bits for the file type, leaving the nine permission bits.
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
    }

    void saveNamesAMissingFolder() {
        const file::Result<void> saved =
            file::saveFile(native(m_dir->filePath(QStringLiteral("no/such.cff"))), "x");
        QVERIFY(!saved);
        const std::string& error = saved.error();
        // The reason must speak of the folder ("каталог"), since that is what is missing, and not
        // only of the file.
        QVERIFY2(QString::fromStdString(error).contains(QStringLiteral("каталог")), error.c_str());
    }

    // A file of the kernel's own file systems is refused for what it is, before anything is
    // tried, whether it is there or not.
    void saveRefusesTheKernelsFileSystems_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        // This file exists and the two below do not; the reason must be the same kind in both
        // cases, naming the file system.
        QTest::newRow("a file of /proc") << "/proc/version"
                                         << "файловой системе ядра (proc)";
        QTest::newRow("a new file in /proc") << "/proc/new.cff"
                                             << "файловой системе ядра (proc)";
        QTest::newRow("a new file in /sys") << "/sys/kernel/new.cff"
                                            << "файловой системе ядра (sysfs)";
    }
    void saveRefusesTheKernelsFileSystems() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        const file::Result<void> saved = file::saveFile(native(path), "bytes");
        QVERIFY(!saved);
        QVERIFY2(QString::fromStdString(saved.error()).contains(reason), saved.error().c_str());
        QCOMPARE(file::checkWriteTarget(native(path)).error(), saved.error());
    }

    // A long name is fine: the new file beside it gets a name the file system can hold.
    void saveTakesTheLongestName() {
        // Common Linux file systems allow 255 bytes in a name. With 250 taken, adding a suffix of
        // six or more characters for the temporary file would already be too long.
        const QString path = m_dir->filePath(QString(250, QLatin1Char('c')));
        QVERIFY(writeFile(path, "old"));
        const file::Result<void> saved = file::saveFile(native(path), "new");
        QVERIFY2(saved.ok(), saved.error().c_str());
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    void wholeLoadRefusesAFileOverItsLimit() {
        const QString path = m_dir->filePath(QStringLiteral("big.json"));
        // 2 MiB against a limit of 1 MiB; the message must give the limit in bytes, 1048576.
        QVERIFY(writeFile(path, QByteArray(2 * 1024 * 1024, ' ')));
        const file::Result<std::string> refused =
            file::loadFile(native(path), 1024 * 1024, file::SizeLimit::Whole);
        QVERIFY(!refused);
        QVERIFY2(refused.error().find("1048576") != std::string::npos, refused.error().c_str());
        // The same file passes with Prefix, where the number is how much to read and not how large
        // the file may be.
        const file::Result<std::string> prefix =
            file::loadFile(native(path), 256, file::SizeLimit::Prefix);
        QVERIFY(prefix);
        QCOMPARE(prefix->size(), std::size_t(256));
    }

    void logIsAppendedOrStartedAfresh() {
        const QString path = m_dir->filePath(QStringLiteral("trace.log"));
        QVERIFY(writeFile(path, "old\n"));
        // The first pass appends and the second truncates. Each descriptor closes at the end of
        // its pass, and the file read afterwards must hold only the four bytes of the second.
        for (const bool truncate : {false, true}) {
            const file::Result<file::UniqueFd> fd = file::openLog(native(path), truncate);
            QVERIFY2(fd.ok(), fd.error().c_str());
            QVERIFY(fd->isOpen());
            QCOMPARE(::write(fd->get(), "new\n", 4), ssize_t(4));
        }
        QCOMPARE(readFile(path), QByteArray("new\n"));
        // A log must not go to a FIFO either, where opening it could block or send the lines to
        // another process.
        const file::Result<file::UniqueFd> fifo =
            file::openLog(native(m_dir->filePath(QStringLiteral("fifo.cff"))));
        QVERIFY(!fifo);
        QVERIFY(!fifo.error().empty());
    }

    // A descriptor has one owner at a time and is closed exactly once, when its owner goes.
    void descriptorOwnerClosesOnce() {
        // F_GETFD changes nothing and fails on a number that is not open, so it shows the system's
        // view and not what the owner object believes.
        const auto isOpen = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
        int raw = -1;
        {
            file::UniqueFd first{::open("/dev/null", O_RDONLY | O_CLOEXEC)};
            raw = first.get();
            QVERIFY(first.isOpen());
            // The move hands over the number without closing it: the old owner becomes empty, and
            // only the new one closes it at the end of the block.
            file::UniqueFd second = std::move(first);
            QVERIFY(!first.isOpen());
            QCOMPARE(second.get(), raw);
            QVERIFY(isOpen(raw));
        }
        // No descriptor is opened between the close and this check, as the system could give the
        // same number out again and make it look open.
        QVERIFY(!isOpen(raw));

        file::UniqueFd kept{::open("/dev/null", O_RDONLY | O_CLOEXEC)};
        // release() gives the number up without closing it; from here until reset(raw) nobody but
        // the test owns it.
        raw = kept.release();
        QVERIFY(!kept.isOpen());
        QVERIFY(isOpen(raw));
        kept.reset(raw);
        QCOMPARE(kept.get(), raw);
        // Without an argument reset() closes what is held and leaves the owner empty.
        kept.reset();
        QVERIFY(!isOpen(raw));

        file::UniqueFd closed{::open("/dev/null", O_RDONLY | O_CLOEXEC)};
        raw = closed.get();
        // close() reports success, unlike the destructor, which cannot tell anyone of a failure.
        QVERIFY(closed.close());
        QVERIFY(!closed.isOpen());
        QVERIFY(!isOpen(raw));
        QVERIFY(closed.close()); // nothing left to close
    }

    void resultHoldsAValueOrTheReason() {
        // A plain value converts to a successful result, and its error text is then empty.
        const file::Result<int> value = 7;
        QVERIFY(value.ok());
        QCOMPARE(*value, 7);
        QVERIFY(value.error().empty());
        // failure() does not name the result type; it converts to the one it is assigned to, with
        // or without a value.
        const file::Result<int> refused = file::failure("no");
        QVERIFY(!refused);
        QCOMPARE(refused.error(), std::string("no"));
        // With no value to hold, a default-made result means success.
        const file::Result<void> done;
        QVERIFY(done.ok());
        // The second template argument sets the type of the reason, here QString in place of
        // std::string.
        const file::Result<void, QString> failed = file::failure(QStringLiteral("нет"));
        QVERIFY(!failed.ok());
        QCOMPARE(failed.error(), QStringLiteral("нет"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_file_access.moc"

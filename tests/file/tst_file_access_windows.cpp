// The save, load and log paths on Windows: device names and folders refused, a save that
// replaces in one step and leaves the old file whole when it fails, Cyrillic names.

#include "file/config_file.h"
#include "file/file_access.h"
#include "file/file_identity.h"
#include "file/native_path.h"
#include "support/scratch_folder.h"
#include "support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <windows.h>

#include <functional>
#include <memory>

using namespace programmer;

namespace {

// Differs from the new bytes in length as well as content, so a replaced or half-written file
// cannot pass for the old one.
const QByteArray kOldBytes = "the old file's bytes";

// Every name in the folder with its size, hidden and system files too.
QStringList folderState(const QString& folder) {
    QStringList state;
    // Sorting by name makes two listings comparable. A change that keeps the size does not show
    // here, so the tests compare the contents separately.
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        state << QStringLiteral("%1 %2").arg(info.fileName()).arg(info.size());
    return state;
}

// The W functions of Windows take UTF-16, and wchar_t has 16 bits there, so any name passes
// unchanged.
std::wstring wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// Holds a file open the way another program may, until it goes.
class Holder {
public:
    // A share of 0 makes every other open of the file fail while the handle lives. OPEN_EXISTING
    // keeps this from creating the file when the path is wrong.
    Holder(const QString& path, DWORD share)
        : m_handle(::CreateFileW(wide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    // A failed open left no handle to close.
    ~Holder() {
        if (isOpen())
            ::CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE and not with null, so a test for null
    // would take a failed open for a good one.
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// Makes a save of the file at `path` fail; `made` tells whether it could. The fault lasts
// as long as the guard returned.
using Fault = std::function<std::shared_ptr<void>(const QString& path, bool& made)>;

// A device name in the scratch folder, or a path of its own when it starts with a slash.
QString targetPath(const ScratchFolder& folder, const QString& name) {
    return name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/'))
               ? name
               : folder.path(name);
}

} // namespace

class TestFileAccessWindows : public QObject {
    Q_OBJECT

private slots:
    // Each test and each data row starts with a renewed folder, which is why the listings below
    // can name its whole contents.
    void init() { QVERIFY(m_dir.renew()); }

    void saveReplacesTheOldFile() {
        const QString path = m_dir.path(QStringLiteral("site.cff"));
        QVERIFY(writeFile(path, kOldBytes));
        const file::Result<void> saved = file::saveFile(file::nativePath(path), "new bytes");
        QVERIFY2(saved, saved.error().c_str());
        QCOMPARE(readFile(path), QByteArray("new bytes"));
        // "new bytes" has 9 bytes. The single entry shows both the new size and that no temporary
        // file stayed beside it.
        QCOMPARE(folderState(m_dir->path()), QStringList{QStringLiteral("site.cff 9")});
    }

    void saveRefusesWhatIsNotAFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // The expected text says that this is a device name and not a file.
        const QString device = QStringLiteral("это имя устройства, а не файл");
        QTest::newRow("NUL") << QStringLiteral("NUL") << device;
        // An extension does not turn a reserved name into a file name, and neither does lower
        // case.
        QTest::newRow("con.cff") << QStringLiteral("con.cff") << device;
        QTest::newRow("COM1") << QStringLiteral("COM1") << device;
        // The space before the extension does not count: the name is still taken as LPT9.
        QTest::newRow("lpt9 with spaces") << QStringLiteral("lpt9 .txt") << device;
        QTest::newRow("COM3 by its device path") << QStringLiteral("\\\\.\\COM3") << device;
        QTest::newRow("a pipe") << QStringLiteral("//./pipe/programmer") << device;
        QTest::newRow("folder") << QStringLiteral("folder")
                                << QStringLiteral("это каталог, а не файл");
        // The reason must end its quoted path with the folder "missing", so it names what is
        // absent and not the file that was to be made in it.
        QTest::newRow("missing folder")
            << QStringLiteral("missing/site.cff")
            << QStringLiteral("missing»: нет такого файла или каталога");
    }
    void saveRefusesWhatIsNotAFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        // Taken once "folder" exists, so any difference later comes from the calls under test.
        const QStringList before = folderState(m_dir->path());
        const std::string path = file::nativePath(targetPath(m_dir, name));
        const file::Result<void> saved = file::saveFile(path, "bytes");
        QVERIFY(!saved);
        QVERIFY2(QString::fromStdString(saved.error()).contains(reason), saved.error().c_str());
        const file::Result<void> checked = file::checkWriteTarget(path);
        QVERIFY(!checked);
        // The early check and the save must give the same text, as a caller may show either one.
        QCOMPARE(checked.error(), saved.error());
        // Opening a log can create its file, so it must refuse the same targets; the listing below
        // is taken after it and would show a file made by mistake.
        const file::Result<file::UniqueFd> log = file::openLog(path);
        QVERIFY(!log);
        QCOMPARE(folderState(m_dir->path()), before);
        // A save aimed at the folder must not leave a temporary file inside it either.
        QCOMPARE(folderState(m_dir.path(QStringLiteral("folder"))), QStringList());
    }

    // Only the reserved names themselves open devices: these are files like any other.
    void namesLikeDeviceNamesAreFiles_data() {
        QTest::addColumn<QString>("name");
        // Each is one step away from a reserved name: a second digit after COM, more letters after
        // con, nul or aux, and lpt without its digit.
        for (const char* name : {"COM10", "console.cff", "nul_1.cff", "auxiliary.cff", "lpt.cff"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void namesLikeDeviceNamesAreFiles() {
        QFETCH(QString, name);
        const file::FileResult<void> saved = file::saveBytes(m_dir.path(name), "bytes");
        QVERIFY2(saved, qPrintable(saved.error()));
        QCOMPARE(readFile(m_dir.path(name)), QByteArray("bytes"));
    }

    // The save fails, refused or at the replace: the old file is left byte for byte, and
    // nothing beside it. Each fault holds while its guard lives.
    void failedSaveLeavesTheOldFile_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("reason");
        // With a share of 0 the system lets nobody else open or replace the file, so the save
        // cannot put its new file in place.
        QTest::newRow("held open without sharing")
            << Fault([](const QString& path, bool& made) -> std::shared_ptr<void> {
                   auto holder = std::make_shared<Holder>(path, 0);
                   // Tells the test whether the fault is really there; without it a save that
                   // fails for another reason could pass.
                   made = holder->isOpen();
                   return holder;
               })
            << QString();
        QTest::newRow("read-only")
            << Fault([](const QString& path, bool& made) -> std::shared_ptr<void> {
                   // The attribute belongs to the file itself, so it stays until the guard below
                   // takes it away.
                   made = ::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY) != 0;
                   // A shared_ptr runs its deleter even for a null pointer, so this guard owns no
                   // object and only restores the attribute. The path is captured by value because
                   // the guard outlives this call.
                   return std::shared_ptr<void>(nullptr, [path](void*) {
                       ::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
                   });
               })
            << QStringLiteral("файл доступен только для чтения");
    }
    void failedSaveLeavesTheOldFile() {
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        const QString path = m_dir.path(QStringLiteral("site.cff"));
        QVERIFY(writeFile(path, kOldBytes));
        // Taken before the fault is made; names and sizes are compared, so the read-only attribute
        // makes no difference to it.
        const QStringList before = folderState(m_dir->path());
        bool made = false;
        std::shared_ptr<void> guard = fault(path, made);
        QVERIFY(made);
        const file::FileResult<void> saved = file::saveBytes(path, QByteArray(256, '\x01'));
        QVERIFY(!saved);
        // The message starts by saying that the file could not be saved and quotes the path as the
        // caller gave it; the cause follows the colon.
        QVERIFY2(
            saved.error().startsWith(QStringLiteral("Не удалось сохранить файл «%1»: ").arg(path)),
            qPrintable(saved.error()));
        QVERIFY2(saved.error().contains(reason), qPrintable(saved.error()));
        guard.reset(); // a file held without sharing cannot be read either
        QCOMPARE(readFile(path), kOldBytes);
        QCOMPARE(folderState(m_dir->path()), before);
    }

    // The name reaches the system as UTF-16, not through the ANSI code page.
    void cyrillicNameRoundTrips() {
        // Cyrillic letters, quotation marks and the number sign stand together in one name, and
        // few single-byte code pages hold them all.
        const QString path = m_dir.path(QStringLiteral("Настройки «Линия 3» №2.cff"));
        image::Image image{};
        // Byte k holds k, so a byte lost or moved on the way shows up when the loaded image is
        // compared.
        for (std::size_t k = 0; k < image.size(); ++k)
            image[k] = std::uint8_t(k);
        const file::FileResult<void> saved = file::saveConfigFile(path, image);
        QVERIFY2(saved, qPrintable(saved.error()));
        // The name is read back from the folder. Saving and loading alone could agree on a name
        // that was garbled the same way twice.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Настройки «Линия 3» №2.cff")});
        const file::FileResult<image::Image> loaded = file::loadConfigFile(path);
        QVERIFY2(loaded, qPrintable(loaded.error()));
        QVERIFY(*loaded == image);
    }

    // Nearly the same kinds of target as for a save, but here a missing file is itself an error,
    // while a save would create it.
    void loadRefusesWhatIsNotAFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        const QString device = QStringLiteral("это имя устройства, а не файл");
        QTest::newRow("NUL") << QStringLiteral("NUL") << device;
        QTest::newRow("con.cff") << QStringLiteral("con.cff") << device;
        QTest::newRow("COM1") << QStringLiteral("COM1") << device;
        QTest::newRow("COM1 by its device path") << QStringLiteral("\\\\.\\COM1") << device;
        QTest::newRow("folder") << QStringLiteral("folder")
                                << QStringLiteral("это каталог, а не файл");
        QTest::newRow("missing") << QStringLiteral("missing.cff")
                                 << QStringLiteral("нет такого файла или каталога");
    }
    void loadRefusesWhatIsNotAFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Needed by the row "folder" only; the other rows are not affected by it.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        const file::Result<std::string> loaded =
            file::loadFile(file::nativePath(targetPath(m_dir, name)), 256, file::SizeLimit::Prefix);
        QVERIFY(!loaded);
        QVERIFY2(QString::fromStdString(loaded.error()).contains(reason), loaded.error().c_str());
    }

    void loadKeepsTheSizeLimit() {
        const QString path = m_dir.path(QStringLiteral("large.json"));
        // 44 bytes over the limit of 256 used in both loads below.
        QVERIFY(writeFile(path, QByteArray(300, 'x')));
        const file::Result<std::string> whole =
            file::loadFile(file::nativePath(path), 256, file::SizeLimit::Whole);
        QVERIFY(!whole);
        // The complete text is compared: the file is larger than 256 bytes.
        QCOMPARE(QString::fromStdString(whole.error()), QStringLiteral("файл больше 256 байт"));
        // With Prefix the same file is accepted and cut to its first 256 bytes.
        const file::Result<std::string> prefix =
            file::loadFile(file::nativePath(path), 256, file::SizeLimit::Prefix);
        QVERIFY(prefix);
        QCOMPARE(prefix->size(), std::size_t(256));
    }

    // Two writers share the log and each line lands whole after the last; a truncating open
    // starts it afresh.
    void openLogAppends() {
        const std::string path = file::nativePath(m_dir.path(QStringLiteral("журнал.jsonl")));
        QVERIFY(writeFile(m_dir.path(QStringLiteral("журнал.jsonl")), "before\n"));
        {
            // Both handles are open at once and the writes alternate between them. If each kept
            // its own position, both would start at 7, after "before\n", and "two" would land on
            // top of "one".
            file::Result<file::UniqueFd> first = file::openLog(path);
            file::Result<file::UniqueFd> second = file::openLog(path);
            QVERIFY2(first, first.error().c_str());
            QVERIFY2(second, second.error().c_str());
            QVERIFY(file::appendToLog(*first, "one\n"));
            QVERIFY(file::appendToLog(*second, "two\n"));
            QVERIFY(file::appendToLog(*first, "three\n"));
            // A sync of an open log must report success; the order of the lines does not depend on
            // it.
            QVERIFY(file::syncLog(*first));
        }
        QCOMPARE(readFile(m_dir.path(QStringLiteral("журнал.jsonl"))),
                 QByteArray("before\none\ntwo\nthree\n"));
        {
            // Opened only after both earlier handles are closed at the end of their block, so the
            // truncation meets no other writer.
            file::Result<file::UniqueFd> fresh = file::openLog(path, true);
            QVERIFY2(fresh, fresh.error().c_str());
            QVERIFY(file::appendToLog(*fresh, "fresh\n"));
        }
        QCOMPARE(readFile(m_dir.path(QStringLiteral("журнал.jsonl"))), QByteArray("fresh\n"));
    }

    // Two names of one file are one file; a port is known by its name without being opened.
    void identityTellsOneFileFromTwo() {
        const QString path = m_dir.path(QStringLiteral("site.cff"));
        QVERIFY(writeFile(path, kOldBytes));
        // Same contents and same size as the first file, so neither can be what tells the two
        // apart.
        QVERIFY(writeFile(m_dir.path(QStringLiteral("other.cff")), kOldBytes));
        const auto id = [](const QString& name) {
            return file::identityOf(file::nativePath(name));
        };
        const auto same = id(path);
        // Windows file systems normally ignore case in names, so this spelling leads to the same
        // file.
        const auto otherName = id(QDir::toNativeSeparators(m_dir.path(QStringLiteral("SITE.CFF"))));
        const auto other = id(m_dir.path(QStringLiteral("other.cff")));
        QVERIFY(same && otherName && other);
        QVERIFY(same->sameAs(*otherName));
        QVERIFY(!same->sameAs(*other));
        const auto port = id(QStringLiteral("COM3"));
        // The short name and the device path lead to one port, whatever the case of the letters.
        const auto portPath = id(QStringLiteral("\\\\.\\com3"));
        const auto otherPort = id(QStringLiteral("COM4"));
        QVERIFY(port && portPath && otherPort);
        QVERIFY(port->sameAs(*portPath));
        QVERIFY(!port->sameAs(*otherPort));
        // A file that does not exist has no identity, so the result is empty.
        QVERIFY(!id(m_dir.path(QStringLiteral("missing.cff"))));
    }

private:
    // m_dir.path(name) gives the path of an entry, m_dir->path() that of the folder itself.
    ScratchFolder m_dir;
};

QTEST_GUILESS_MAIN(TestFileAccessWindows)
#include "tst_file_access_windows.moc"

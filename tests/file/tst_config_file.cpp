/*
 * Checks that a configuration image is saved as a file of exactly its 256 bytes and loaded back
 * from the first 256 bytes of a file. Each test works in a temporary folder made afresh by init(),
 * writes its starting files with plain QFile calls and then compares the result with
 * patternImage(). Failed saves must leave the folder and any old file as they were, and errors
 * must name the path. The optional callback of both calls is counted: 256 calls on success, none
 * for a refused load.
 */
#include "file/config_file.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace programmer;

namespace {

// The bytes fall from 255 by one per position, so neighbours differ and a shifted or reordered
// image does not compare equal.
image::Image patternImage() {
    image::Image image{};
    for (std::size_t k = 0; k < image.size(); ++k)
        image[k] = static_cast<std::uint8_t>(255 - k);
    return image;
}

// A file that cannot be opened reads as empty, so a comparison with expected bytes fails in that
// case as well.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Copies the image's bytes unchanged into the type that the file helpers and QCOMPARE work with.
QByteArray bytesOf(const image::Image& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()),
                      static_cast<qsizetype>(image.size()));
}

} // namespace

class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so no row sees files of another. Replacing the
    // pointer destroys the previous folder, which removes itself with its contents.
    void init() {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
    }

    void saveWritesTheImageAsTheWholeFile_data() {
        QTest::addColumn<int>("oldSize");
        // -1 means that no file is made beforehand, while 0 makes an empty one.
        QTest::newRow("new file") << -1;
        QTest::newRow("over an empty file") << 0;
        // Longer than the image: if the save wrote over the old bytes without cutting the file,
        // 744 of them would remain at the end.
        QTest::newRow("over a 1000-byte file") << 1000;
    }
    void saveWritesTheImageAsTheWholeFile() {
        QFETCH(int, oldSize);
        const QString path = filePath(QStringLiteral("config.cff"));
        if (oldSize >= 0)
            writeAll(path, QByteArray(oldSize, 'x'));

        // The callback runs while the save is under way and only counts; the total is checked
        // after the save returns.
        int calls = 0;
        const file::FileResult<void> saved =
            file::saveConfigFile(path, patternImage(), [&] { ++calls; });

        QVERIFY2(saved.ok(), qPrintable(saved.error()));
        QCOMPARE(readAll(path), bytesOf(patternImage()));
        QCOMPARE(calls, 256);
        // No temporary file is left behind.
        QCOMPARE(QDir(dirPath()).entryList(QDir::Files), QStringList{"config.cff"});
    }

    void failedSaveLeavesTheOldFileAlone_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("oldFile");
        // The directory for the temporary file and the target itself must be reachable even
        // for root, so the failures come from the file system's rules, not from permissions.
        QTest::newRow("missing directory") << QStringLiteral("no/such/dir/config.cff") << false;
        // The target is a folder with a file inside, so the test can also see that the folder was
        // not replaced or emptied.
        QTest::newRow("path is a directory") << QStringLiteral("adir") << false;
        // A file size limit stands in for a full disk: the write fails with the old file there.
        QTest::newRow("no room for the bytes") << QStringLiteral("config.cff") << true;
    }
    void failedSaveLeavesTheOldFileAlone() {
        QFETCH(QString, name);
        QFETCH(bool, oldFile);
        const QString path = filePath(name);
        const QByteArray old(1000, 'o');
        if (name == QLatin1String("adir")) {
            QVERIFY(QDir(dirPath()).mkdir(name));
            writeAll(path + QStringLiteral("/inside"), old);
        }
        if (oldFile)
            writeAll(path, old);
        // Taken after the old files are in place and before the save, so a leftover temporary file
        // shows up as an extra name.
        const QStringList before = QDir(dirPath()).entryList(QDir::Files | QDir::Dirs);

        QString error;
        {
            // The image's 256 bytes do not fit into 100. The limit lives only in this block, and
            // the error is copied out because the result ends with it.
            FileSizeLimit limit(100);
            const file::FileResult<void> saved = file::saveConfigFile(path, patternImage());
            QVERIFY(!saved);
            error = saved.error();
        }

        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(path), qPrintable(error));
        // The text says that the file could not be saved; the path is checked separately above.
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось сохранить файл")), qPrintable(error));
        if (oldFile)
            QCOMPARE(readAll(path), old);
        if (name == QLatin1String("adir"))
            QCOMPARE(readAll(path + QStringLiteral("/inside")), old);
        QCOMPARE(QDir(dirPath()).entryList(QDir::Files | QDir::Dirs), before);
    }

    void loadReadsTheFirst256Bytes_data() {
        QTest::addColumn<int>("extra");
        QTest::newRow("exactly 256 bytes") << 0;
        // 256 bytes of image and 44 more, which the load must ignore.
        QTest::newRow("300 bytes") << 44;
    }
    void loadReadsTheFirst256Bytes() {
        QFETCH(int, extra);
        const QString path = filePath(QStringLiteral("in.cff"));
        writeAll(path, bytesOf(patternImage()) + QByteArray(extra, '\xAA'));

        int calls = 0;
        const file::FileResult<image::Image> result = file::loadConfigFile(path, [&] { ++calls; });

        QVERIFY2(result.error().isEmpty(), qPrintable(result.error()));
        QVERIFY(result.ok());
        // Compared as byte arrays, so the filler 0xAA would show if it got into the image.
        QCOMPARE(bytesOf(*result), bytesOf(patternImage()));
        QCOMPARE(calls, 256);
    }

    void loadRefusesShortOrMissingFiles_data() {
        QTest::addColumn<int>("size"); // -1: no file at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << -1 << QString();
        QTest::newRow("empty") << 0 << QStringLiteral("0 байт");
        // The message must give the size found, here 255 bytes, one short of an image.
        QTest::newRow("one byte short") << 255 << QStringLiteral("255 байт");
    }
    void loadRefusesShortOrMissingFiles() {
        QFETCH(int, size);
        QFETCH(QString, reason);
        const QString path = filePath(QStringLiteral("short.cff"));
        if (size >= 0)
            writeAll(path, QByteArray(size, '\x01'));

        int calls = 0;
        const file::FileResult<image::Image> result = file::loadConfigFile(path, [&] { ++calls; });

        QVERIFY(!result.ok());
        QVERIFY2(result.error().contains(path), qPrintable(result.error()));
        QVERIFY2(result.error().contains(reason), qPrintable(result.error()));
        // The refusal must come before the first progress call, so a caller never sees progress
        // for a file it does not get.
        QCOMPARE(calls, 0);
    }

    void loadRefusesADirectory() {
        const file::FileResult<image::Image> result = file::loadConfigFile(dirPath());
        QVERIFY(!result.ok());
        QVERIFY2(result.error().contains(dirPath()), qPrintable(result.error()));
    }

    // The other tests compare each direction with raw bytes; here the two must agree with each
    // other, and both run without a callback.
    void savedFileLoadsBack() {
        const QString path = filePath(QStringLiteral("round.cff"));
        QVERIFY(file::saveConfigFile(path, patternImage()).ok());
        const file::FileResult<image::Image> result = file::loadConfigFile(path);
        QVERIFY(result.ok());
        QVERIFY(*result == patternImage());
    }

private:
    QString dirPath() const { return m_tmp->path(); }
    QString filePath(const QString& name) const { return m_tmp->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_tmp;
};

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_config_file.moc"

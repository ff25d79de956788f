// System error numbers in the operator's language.
#include "file/system_error.h"

#include <QtTest>

#include <cerrno>
#include <cstring>

using programmer::file::systemErrorText;

// QtTest fills a table from the slot ending in _data and runs the slot of the same name once per
// row, so another translated cause needs only another row.
class TestSystemError : public QObject {
    Q_OBJECT
private slots:
    void commonCausesInRussian_data();
    void commonCausesInRussian();
    void otherCausesInTheSystemsWords();
};

void TestSystemError::commonCausesInRussian_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("ENOENT") << ENOENT << "нет такого файла или каталога";
    QTest::newRow("EACCES") << EACCES << "нет прав доступа";
    // EPERM and EACCES are different numbers that must give the same text.
    QTest::newRow("EPERM") << EPERM << "нет прав доступа";
    QTest::newRow("EBUSY") << EBUSY << "устройство или файл заняты";
    QTest::newRow("ENOSPC") << ENOSPC << "на диске нет места";
    QTest::newRow("EISDIR") << EISDIR << "это каталог";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "слишком длинное имя";
    QTest::newRow("EIO") << EIO << "ошибка ввода-вывода";
    QTest::newRow("ENOTTY") << ENOTTY << "устройство не является терминалом";
}

void TestSystemError::commonCausesInRussian() {
    QFETCH(int, error);
    QFETCH(QString, text);
    // fromStdString reads the bytes as UTF-8, so the text must come back in that encoding.
    QCOMPARE(QString::fromStdString(systemErrorText(error)), text);
}

void TestSystemError::otherCausesInTheSystemsWords() {
    // The expected words are asked from strerror at run time because they vary with platform and
    // locale.
    QCOMPARE(QString::fromStdString(systemErrorText(EXDEV)),
             QString::fromLocal8Bit(std::strerror(EXDEV)));
}

QTEST_APPLESS_MAIN(TestSystemError)
#include "tst_system_error.moc"

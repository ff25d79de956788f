// Settings values that the device will not hold as written: refused, taken with --as-form,
// listed by check.
#include "cli_runner.h"

#include "image/codec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace programmer;
using namespace programmer::cli;

namespace {

// Opening for writing empties an existing file, which matters because the tests reuse names such
// as e.json. A failed open or a short write gives false. The file is closed on return, so the tool
// reads the complete contents.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray toBytes(const image::Image& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

} // namespace

// All tests share one folder for the whole run, and Qt Test runs them in the order declared.
// refusedSettings() must stay ahead of asFormTakesThemAsTheWindowDoes(): the first requires that
// e.cff does not exist, and the second creates it.
class TestCliHeldValues : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void refusedSettings_data();
    void refusedSettings();
    void asFormTakesThemAsTheWindowDoes();
    void checkSettingsFile();
    void checkImage_data();
    void checkImage();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestCliHeldValues::refusedSettings_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("line");
    // The expected numbers follow from a step count kept in one byte. Here a step is 100 ms: 30000
    // / 100 = 300, 300 - 256 = 44, and 44 steps are 4400 ms. The largest value is 255 steps, or
    // 25500 ms.
    QTest::newRow("duration too large")
        << QByteArray(R"({"P1_l_l": "30000"})")
        << "P1_l_l (Вход 1 › В режиме обычного входа › События 1 и 2 › Переход 1-->0 на время): "
           "«30000» → «4400»: больше наибольшего значения (от 0 до 25500 ms)";
    // With steps of 5 minutes, 1300 is 260 steps; 260 - 256 = 4 steps, or 20 minutes. The limit is
    // 255 * 5 = 1275.
    QTest::newRow("transmit time")
        << QByteArray(R"({"Tr_len": "1300"})")
        << "«1300» → «20»: больше наибольшего значения (от 0 до 1275 мин)";
    QTest::newRow("count") << QByteArray(R"({"P1O1l_n": "300"})") << "«300» → «44»";
    // Minus one step wraps to 255 steps, hence 1275.
    QTest::newRow("below zero") << QByteArray(R"({"Tr_len": "-5"})")
                                << "«-5» → «1275»: меньше нуля";
    QTest::newRow("letters") << QByteArray(R"({"P2_l_h": "abc"})") << "«abc» → «0»: не целое число";
    QTest::newRow("empty") << QByteArray(R"({"P2_l_h": ""})") << "«» → «0»: не целое число";
    // Only plain digits count as a number: "1e3" becomes 0, not 1000.
    QTest::newRow("exponent") << QByteArray(R"({"P2_l_h": "1e3"})") << "«1e3» → «0»";
    // Within the range but between two steps: 150 / 100 is cut to 1 step, so 100 is held.
    QTest::newRow("not a step") << QByteArray(R"({"A1O1_ll": "150"})")
                                << "«150» → «100»: не кратно шагу 100 ms";
    // A time has no held value to offer, so the expected message has no arrow, only the reason.
    // The alarm is switched on because the time of a disabled one is not reported.
    QTest::newRow("impossible alarm time")
        << QByteArray(R"({"Alrm2_en": true, "Alrm2_t": "25:99"})")
        << "Alrm2_t (Будильник 2 › Время): «25:99»: такого времени нет на часах";
}

void TestCliHeldValues::refusedSettings() {
    QFETCH(QByteArray, json);
    QFETCH(QString, line);
    QVERIFY(writeFile(path("e.json"), json));
    const QByteArray image = toBytes(image::encode({}));
    QVERIFY(writeFile(path("initial.cff"), image));
    // Every command here takes e.json as settings, and diff takes it on either side. The port
    // named does not exist, so write and verify can give the expected message only by judging the
    // settings without a device.
    const QList<QStringList> commands{
        {"encode", path("e.json"), "-o", path("e.cff")},
        {"diff", path("e.json"), path("initial.cff")},
        {"diff", path("initial.cff"), path("e.json")},
        {"write", path("e.json"), "--port", path("no-such-port")},
        {"verify", path("e.json"), "--port", path("no-such-port")},
    };
    for (const QStringList& command : commands) {
        const CliRun run = runTool(command);
        QCOMPARE(run.code, 2);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(line), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("--as-form")), qPrintable(err));
        QVERIFY(run.out.isEmpty());
    }
    // Checked after the loop: the refused encode must not leave an output file, not even an empty
    // one.
    QVERIFY(!QFile::exists(path("e.cff")));
}

void TestCliHeldValues::asFormTakesThemAsTheWindowDoes() {
    QVERIFY(writeFile(path("e.json"), R"({"P1_l_l": "30000", "Tr_len": "62"})"));
    const CliRun run = runTool({"encode", path("e.json"), "-o", path("e.cff"), "--as-form"});
    QCOMPARE(run.code, 0);
    const QString err = QString::fromUtf8(run.err);
    // One notice for each changed value, so neither is altered silently. 62 minutes is 12 whole
    // steps of 5, hence 60.
    QCOMPARE(err.count(QStringLiteral("принято как есть")), 2);
    QVERIFY(err.contains(QStringLiteral("«30000» → «4400»")));
    QVERIFY(err.contains(QStringLiteral("«62» → «60»")));
    // The expected image is built from the same unreduced texts, so encode() does the reducing on
    // this side too. The tool's file must match it in every byte, not just in the two settings.
    image::Settings typed;
    typed.input1.events12.fall.time = "30000";
    typed.main.transmitMinutes = "62";
    QFile file(path("e.cff"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), toBytes(image::encode(typed)));
    // diff compares what the device will hold: the file holds 4400 and 60, as the settings
    // do once taken as the window takes them.
    const CliRun diff = runTool({"diff", path("e.json"), path("e.cff"), "--as-form"});
    QCOMPARE(diff.code, 0);
    QVERIFY(diff.out.isEmpty());
}

// Status 1 here means that check found something, not that it failed to read the file. Alarm 1 is
// enabled and "24:00" is already past the last valid time, 23:59.
void TestCliHeldValues::checkSettingsFile() {
    QVERIFY(writeFile(path("e.json"),
                      R"({"P1_l_l": "30000", "Alrm1_en": true, "Alrm1_t": "24:00",
                          "Alrm3_t": "25:99"})"));
    const CliRun run = runTool({"check", path("e.json")});
    QCOMPARE(run.code, 1);
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2); // alarm 3 is disabled: it never fires
    QVERIFY(lines[0].startsWith(QStringLiteral("P1_l_l (")));
    QVERIFY(lines[1].startsWith(QStringLiteral("Alrm1_t (Будильник 1 › Время): «24:00»")));

    const CliRun json = runTool({"check", path("e.json"), "--json"});
    QCOMPARE(json.code, 1);
    const QJsonArray array = QJsonDocument::fromJson(json.out).array();
    QCOMPARE(array.size(), 2);
    QCOMPARE(array[0].toObject()[QStringLiteral("control")].toString(), QStringLiteral("P1_l_l"));
    QCOMPARE(array[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("30000"));
    QCOMPARE(array[0].toObject()[QStringLiteral("held")].toString(), QStringLiteral("4400"));

    // The largest value that still fits, 255 steps of 100 ms, must pass without a finding.
    QVERIFY(writeFile(path("ok.json"), R"({"P1_l_l": "25500"})"));
    const CliRun sound = runTool({"check", path("ok.json")});
    QCOMPARE(sound.code, 0);
    const CliRun soundJson = runTool({"check", path("ok.json"), "--json"});
    QCOMPARE(soundJson.code, 0);
    QCOMPARE(QJsonDocument::fromJson(soundJson.out).array().size(), 0);
}

// The last column serves twice: a row has at most one finding, so the exit status equals the
// number of entries expected in the JSON array. The disabled row has impossible bytes too, yet
// expects none.
void TestCliHeldValues::checkImage_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("code");
    QTest::newRow("sound") << 23 << 59 << true << 0;
    QTest::newRow("hour 255") << 255 << 0 << true << 1;
    QTest::newRow("hour 100, shown as 00") << 100 << 30 << true << 1;
    QTest::newRow("minute 60") << 7 << 60 << true << 1;
    QTest::newRow("disabled") << 255 << 255 << false << 0;
}

void TestCliHeldValues::checkImage() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(bool, enabled);
    QFETCH(int, code);
    image::Image bytes = image::encode({});
    // Alarm records of 20 bytes start at 135, and the fifth has index 4, so this is 215. The first
    // byte carries the enable flag in its top bit, and the hour and minute follow at 216 and 217.
    // Writing the bytes directly allows values such as hour 255.
    const std::size_t alarm5 = 135 + 4 * 20;
    bytes[alarm5] = enabled ? 0x80 : 0x00;
    bytes[alarm5 + 1] = std::uint8_t(hour);
    bytes[alarm5 + 2] = std::uint8_t(minute);
    QVERIFY(writeFile(path("a.cff"), toBytes(bytes)));
    const CliRun run = runTool({"check", path("a.cff"), "--json"});
    QCOMPARE(run.code, code);
    const QJsonArray array = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(array.size(), code);
    if (code) {
        const QJsonObject found = array[0].toObject();
        QCOMPARE(found[QStringLiteral("control")].toString(), QStringLiteral("Alrm5_t"));
        QCOMPARE(found[QStringLiteral("hour")].toInt(), hour);
        QCOMPARE(found[QStringLiteral("minute")].toInt(), minute);
        const CliRun text = runTool({"check", path("a.cff")});
        // The text form must quote the stored numbers in full, for example hour 100 and minute 30,
        // since a two-digit clock time would hide what is wrong.
        QVERIFY2(text.out.contains(
                     QStringLiteral("в образе час %1, минута %2").arg(hour).arg(minute).toUtf8()),
                 text.out.constData());
    }
}

QTEST_GUILESS_MAIN(TestCliHeldValues)
#include "tst_cli_held_values.moc"

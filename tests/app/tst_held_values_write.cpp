// "Прошивка параметров" with values that the device will not hold: asked first, against the
// device emulator.
#include "held_values_window.h"

#include "app/form_binding.h"

#include "support/emulator_process.h"

#include "image/codec.h"

using namespace programmer;
using namespace programmer::app;

// The same question as before a save, but with a real exchange: the emulator records the bytes it
// receives and the memory that results.
class TestHeldValuesWrite : public QObject {
    Q_OBJECT
private slots:
    void writeAsksFirst_data();
    void writeAsksFirst();
};

void TestHeldValuesWrite::writeAsksFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("Отмена") << "Отмена" << false;
    QTest::newRow("Записать как есть") << "Записать как есть" << true;
}

void TestHeldValuesWrite::writeAsksFirst() {
    QFETCH(QString, answer);
    QFETCH(bool, written);
    EmulatorProcess device;
    QVERIFY2(device.isReady(), qPrintable(device.errorString()));
    // The window is given the emulator's port, so Connect can be clicked without choosing one from
    // the list.
    Window w({device.portName()});
    w.seams.answer = answer;
    w.click("Connect");
    // Connecting sends something by itself. The bytes received so far are noted only once that has
    // arrived; otherwise it could be taken for part of a write in the comparison below.
    QVERIFY(device.waitForReceived(1));
    const QByteArray beforeWrite = device.receivedBytes();
    w.type("Tr_len", QStringLiteral("1300"));

    w.click("Write");
    QCOMPARE(w.seams.questions, 1);
    QCOMPARE(w.seams.title, QStringLiteral("Проверка значений"));
    QCOMPARE(w.seams.buttons,
             (QStringList{QStringLiteral("Записать как есть"), QStringLiteral("Отмена")}));
    QCOMPARE(w.seams.defaultButton, QStringLiteral("Отмена"));
    QVERIFY2(w.seams.text.contains(QStringLiteral("«1300» → «20»")), qPrintable(w.seams.text));
    QVERIFY(w.seams.errors.isEmpty());
    QCOMPARE(w.seams.doneMessages, written ? 1 : 0);
    if (written) {
        // 1300 minutes in steps of 5 is 260, stored as its low 8 bits: 4, read back as 20.
        const image::Image expected = image::encode(w.window.binding().read());
        QCOMPARE(int(expected[3]), 4);
        // The transfer runs between two processes, so the test waits for the emulator's memory to
        // match instead of reading it once.
        QVERIFY(device.waitForMemory(toBytes(expected)));
    } else {
        QCOMPARE(device.receivedBytes(), beforeWrite); // nothing was sent
        // The memory is empty until a write has taken place, which confirms the refusal from the
        // device's side.
        QVERIFY(device.memory().isEmpty());
    }
}

QTEST_MAIN(TestHeldValuesWrite)
#include "tst_held_values_write.moc"

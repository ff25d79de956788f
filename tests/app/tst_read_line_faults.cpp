// The window's Read against the faults of the line that the command-line tool's table goes
// through: the form shows the device's own image or stays as it was with an error, and an
// answer cut short never becomes the answer of the next command.

#include "app_fixture.h"

#include "app/form_binding.h"

#include "link/serial_link.h"
#include "support/emulator_process.h"

#include "image/codec.h"

#include <QPushButton>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

void click(const Shell& shell, const char* button) {
    shell.find<QPushButton>(QLatin1String(button))->click();
}

// What the line saw before the window connected.
enum class Before {
    Nothing,
    ReadCutShort, // another program sent "R", took a few bytes and went away
};

} // namespace

class TestReadLineFaults : public QObject {
    Q_OBJECT
private slots:
    void readAfterLineFault_data();
    void readAfterLineFault();
};

void TestReadLineFaults::readAfterLineFault_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Before>("before");
    QTest::addColumn<QString>("error"); // a part of the error message; empty: the read succeeds
    QTest::newRow("answer cut short before the window connected")
        << QStringList{"--pace"} << Before::ReadCutShort << QString();
    QTest::newRow("bytes after every answer") << QStringList{"--pace", "--extra-bytes", "2"}
                                              << Before::Nothing << QStringLiteral("лишними");
    // A slow device is read whole; a line that talks unasked, slowly or fast, is refused.
    QTest::newRow("bytes 30 ms apart")
        << QStringList{"--pace", "--spacing", "30"} << Before::Nothing << QString();
    for (const char* period : {"30", "5"})
        QTest::addRow("a byte every %s ms unasked", period)
            << QStringList{"--pace", "--chatter", period} << Before::Nothing
            << QStringLiteral("без запроса");
    // A pause inside the answer: up to 100 ms is taken in its stride, a longer one fails the
    // read, and the rest of that answer never passes for the next command's answer.
    const QList<std::pair<const char*, int>> positions{
        {"first byte", 0}, {"middle", 128}, {"last byte", 255}};
    for (const auto& [where, position] : positions) {
        for (const int pauseMs : {40, 60, 100, 300, 400, 1000}) {
            const QString error = pauseMs <= 100 ? QString()
                                  : position == 0
                                      ? QStringLiteral("не ответило на команду чтения")
                                      : QStringLiteral("Получено %1 из 256").arg(position);
            QTest::addRow("pause of %d ms before the %s", pauseMs, where)
                << QStringList{"--stall-read", QStringLiteral("%1,%2").arg(position).arg(pauseMs)}
                << Before::Nothing << error;
        }
    }
}

void TestReadLineFaults::readAfterLineFault() {
    QFETCH(QStringList, options);
    QFETCH(Before, before);
    QFETCH(QString, error);
    const image::Image device = fileImage();
    EmulatorProcess emulator(options + QStringList{"--clock", "4,7,3,0"}, toBytes(device));
    QVERIFY2(emulator.isReady(), qPrintable(emulator.errorString()));
    if (before == Before::ReadCutShort) {
        link::SerialLink other;
        other.setPortName(emulator.portName());
        other.open();
        other.write("R");
        QCOMPARE(other.read(20, 2000).size(), 20);
    }
    Shell shell({emulator.portName()});
    click(shell, "Connect");
    // A line that does not settle after the probe is no answer.
    const bool unsettled = !error.isEmpty() && !options.contains(QStringLiteral("--stall-read"));
    QCOMPARE(shell.status(), unsettled ? QStringLiteral("Ошибка 0") : QStringLiteral("Подключено"));
    const QStringList formBefore = describe(shell.window.binding().read());

    click(shell, "Read");
    if (error.isEmpty()) {
        QVERIFY2(shell.seams.errors.isEmpty(), qPrintable(shell.seams.errors.join('\n')));
        QCOMPARE(shell.seams.doneMessages, 1);
        QCOMPARE(image::encode(shell.window.binding().read()), device);
    } else {
        QCOMPARE(shell.seams.errors.size(), 1);
        QVERIFY2(shell.seams.errors.first().contains(error),
                 qPrintable(shell.seams.errors.first()));
        QCOMPARE(shell.seams.doneMessages, 0);
        QCOMPARE(describe(shell.window.binding().read()), formBefore);
    }
    QCOMPARE(shell.progress(), 0);
    // Whatever the read left on the line, the next command gets its own answer, or none
    // while the rest of a long-paused answer has not come yet.
    if (!unsettled) {
        click(shell, "Button1");
        const QStringList allowed{QStringLiteral("Пт,7:3:0"), QStringLiteral("Ошибка")};
        if (error.isEmpty() || options.contains(QStringLiteral("--pace")))
            QCOMPARE(shell.status(), allowed.first());
        else
            QVERIFY2(allowed.contains(shell.status()), qPrintable(shell.status()));
    }
}

QTEST_MAIN(TestReadLineFaults)
#include "tst_read_line_faults.moc"

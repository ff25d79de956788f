// The operator's panel as the window and the page run it: what each device command leaves
// for the face to show, over a scripted line with a clock of the test's; the questions before
// a write or a save; the changed-form rule; the clock bytes of a local time.

#include "../link/scripted_line.h"

#include "image/settings_json.h"
#include "panel/commands.h"
#include "panel/form_changes.h"
#include "panel/questions.h"
#include "words/operator_messages.h"

#include <QTest>

using namespace programmer;
using programmer::test::ScriptedLine;
using ClockBytes = std::array<std::uint8_t, 4>;
Q_DECLARE_METATYPE(ClockBytes)

namespace {

emulator::Memory patternMemory() {
    emulator::Memory memory{};
    for (std::size_t k = 0; k < memory.size(); ++k)
        memory[k] = std::uint8_t(k * 7 + 3);
    return memory;
}

image::Image imageOf(const emulator::Memory& memory) {
    image::Image image{};
    std::copy(memory.begin(), memory.end(), image.begin());
    return image;
}

// A line to the device that `options` describe, its link open.
struct Bench {
    ScriptedLine line;
    std::unique_ptr<link::Link> link;
    explicit Bench(const emulator::Options& options, const emulator::Memory& memory = {})
        : line(options, memory), link(line.makeLink()) {
        link->open();
    }
};

QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QStringLiteral("<none>");
}

} // namespace

class TestPanel : public QObject {
    Q_OBJECT

private slots:
    void connectSaysWhetherTheDeviceAnswered_data() {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("detail");
        QTest::newRow("answers") << false << words::status::kConnected << "<none>";
        QTest::newRow("silent") << true << words::status::kNoAnswer << words::status::kNoAnswerTip;
    }
    void connectSaysWhetherTheDeviceAnswered() {
        QFETCH(bool, silent);
        QFETCH(QString, status);
        QFETCH(QString, detail);
        emulator::Options options;
        options.silent = silent;
        ScriptedLine line(options, {});
        const std::unique_ptr<link::Link> link = line.makeLink();
        const panel::Outcome outcome = panel::connect(*link);
        // The port opened either way: the commands stay offered.
        QCOMPARE(outcome.connected, std::optional<bool>(true));
        QCOMPARE(text(outcome.status), status);
        QCOMPARE(text(outcome.detail), detail);
        QCOMPARE(text(outcome.error), "<none>");
        QVERIFY(!outcome.done);

        const panel::Outcome closed = panel::disconnect(*link);
        QCOMPARE(closed.connected, std::optional<bool>(false));
        QCOMPARE(text(closed.status), words::status::kDisconnected);
        QVERIFY(!link->isOpen());
    }

    void clockQueryShowsWhatTheDeviceSent_data() {
        QTest::addColumn<ClockBytes>("clock");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("tip");
        QTest::newRow("valid") << ClockBytes{4, 7, 3, 0} << "Пт,7:3:0" << false;
        QTest::newRow("impossible") << ClockBytes{9, 25, 61, 0} << "25:61:0" << true;
    }
    void clockQueryShowsWhatTheDeviceSent() {
        QFETCH(ClockBytes, clock);
        QFETCH(QString, status);
        QFETCH(bool, tip);
        emulator::Options options;
        options.clock = clock;
        Bench bench(options);
        const panel::Outcome outcome = panel::queryClock(*bench.link);
        QCOMPARE(text(outcome.status), status);
        QCOMPARE(text(outcome.detail).startsWith("часы устройства неверны"), tip);
        QCOMPARE(text(outcome.error), "<none>");
    }

    void clockSetSendsTheLocalTimeFromMonday() {
        Bench bench(emulator::Options{});
        // Sunday 23:59:58 in C's and JavaScript's count is the device's weekday 6.
        const panel::Outcome outcome =
            panel::setClock(*bench.link, [] { return link::clockReadingOf(0, 23, 59, 58); });
        QCOMPARE(text(outcome.status), words::status::kClockSet);
        QCOMPARE(QByteArray::fromStdString(bench.line.written()).right(5),
                 QByteArray("T\x06\x17\x3b\x3a", 5));
        QCOMPARE(link::clockReadingOf(1, 0, 0, 0).weekday, 0); // Monday
    }

    void readTakesTheImageOnlyWhenWhole() {
        Bench whole(emulator::Options{}, patternMemory());
        image::Image image{};
        panel::Outcome outcome = panel::read(*whole.link, image, {});
        QVERIFY(outcome.done);
        QCOMPARE(text(outcome.error), "<none>");
        QVERIFY(image == imageOf(patternMemory()));

        emulator::Options shortRead;
        shortRead.readCount = 100;
        Bench cut(shortRead, patternMemory());
        image::Image untouched{};
        untouched.fill(0x5A);
        image::Image target = untouched;
        outcome = panel::read(*cut.link, target, {});
        QVERIFY(!outcome.done);
        QCOMPARE(text(outcome.error), "Получено 100 из 256 байт.");
        QVERIFY(!outcome.connected); // the port stays as it was
        QVERIFY(target == untouched);
    }

    void writeIsProvenOrRefused() {
        // A wrong echo: the write is read back before it is done.
        emulator::Options wrongEcho;
        wrongEcho.wrongEcho = {3};
        Bench echoed(wrongEcho);
        const image::Image image = imageOf(patternMemory());
        int readBacks = 0;
        panel::Outcome outcome = panel::write(*echoed.link, image, {}, [&] { ++readBacks; });
        QVERIFY(outcome.done);
        QCOMPARE(readBacks, 1);
        QVERIFY(imageOf(echoed.line.memory()) == image);

        // A device left inside an earlier write: refused with the advice to restart it.
        emulator::Options inside;
        inside.startInWrite = 1;
        Bench shifted(inside);
        outcome = panel::write(*shifted.link, image, {}, {});
        QVERIFY(!outcome.done);
        QVERIFY2(text(outcome.error).contains("перезапустите"), qPrintable(text(outcome.error)));
    }

    void heldValuesAreAskedAboutBeforeAWriteOrASave() {
        image::Settings settings;
        QVERIFY(!panel::heldValuesQuestion(settings, panel::Proceed::Write));
        QCOMPARE(image::readSettingsJson(R"({"P1O1l_ll": "30000"})", settings), std::string());
        for (const auto& [proceed, button] :
             {std::pair{panel::Proceed::Write, "Записать как есть"},
              std::pair{panel::Proceed::Save, "Сохранить как есть"}}) {
            const std::optional<panel::Question> question =
                panel::heldValuesQuestion(settings, proceed);
            QVERIFY(question);
            QCOMPARE(QString::fromStdString(question->title), "Проверка значений");
            QVERIFY(QString::fromStdString(question->text)
                        .startsWith("Устройство сохранит не то, что набрано:\n\n"));
            QCOMPARE(QString::fromStdString(question->text).count('\n'), 2);
            QCOMPARE(question->buttons, (std::vector<std::string>{button, "Отмена"}));
            // Going on is the operator's choice: Enter and Escape both cancel.
            QCOMPARE(question->preferred, 1);
            QCOMPARE(question->reject, 1);
        }
        const panel::Question close = panel::saveChangesQuestion();
        QCOMPARE(close.buttons, (std::vector<std::string>{"Сохранить", "Не сохранять", "Отмена"}));
        QCOMPARE(close.preferred, 0);
        QCOMPARE(close.discard, 1);
        QCOMPARE(close.reject, 2);
    }

    void aChangeUndoneByHandIsNoChange() {
        image::Settings settings;
        panel::CleanForm clean(settings);
        QVERIFY(!clean.holdsChanges(settings));
        QCOMPARE(image::readSettingsJson(R"({"R_4ns": true})", settings), std::string());
        QVERIFY(clean.holdsChanges(settings));
        QCOMPARE(image::readSettingsJson(R"({"R_4ns": false})", settings), std::string());
        QVERIFY(!clean.holdsChanges(settings));
        QCOMPARE(image::readSettingsJson(R"({"R_4ns": true})", settings), std::string());
        clean.markClean(settings);
        QVERIFY(!clean.holdsChanges(settings));
    }
};

QTEST_APPLESS_MAIN(TestPanel)
#include "tst_panel.moc"

// The operator's panel as the window and the page run it: what each device command leaves
// for the face to show, over a scripted line with a clock of the test's; the questions before
// a write or a save; the changed-form rule; the clock bytes of a local time.

#include "../link/scripted_line.h"

#include "image/settings_json.h"
#include "panel/commands.h"
#include "panel/device_commands.h"
#include "panel/form_changes.h"
#include "panel/questions.h"
#include "words/operator_messages.h"

#include <QTest>

using namespace programmer;
using programmer::test::ScriptedLine;
using ClockBytes = std::array<std::uint8_t, 4>;
// Lets a QVariant carry the array, which a test column needs. The alias is required because the
// comma in std::array<std::uint8_t, 4> would split the macro's argument in two, and the macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(ClockBytes)

namespace {

// Fills the memory with values that do not repeat within 256 cells: 7 is odd, so k * 7 + 3 modulo
// 256 differs for each k. Cell 0 holds 3, cell 7 holds 52 (0x34), and cell 37 wraps round to 6. A
// byte lost, shifted or swapped in a transfer therefore shows in a comparison.
emulator::Memory patternMemory() {
    emulator::Memory memory{};
    for (std::size_t k = 0; k < memory.size(); ++k)
        memory[k] = std::uint8_t(k * 7 + 3);
    return memory;
}

// std::copy checks no bounds, so the memory must not be longer than the image.
image::Image imageOf(const emulator::Memory& memory) {
    image::Image image{};
    std::copy(memory.begin(), memory.end(), image.begin());
    return image;
}

// A line to the device that `options` describe, its link open.
struct Bench {
    // The line has to be declared before the link: members are built in this order, and the link
    // is made from the line. They are destroyed in reverse, so the link goes first.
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

// Two layers are driven here over the same scripted line. The functions of panel return an Outcome
// with the words the face shows, where an empty optional means no news for that field; those of
// panel::device return a Result with a code and data.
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
        // The link is left closed, without a Bench, because panel::connect is what has to open it.
        const std::unique_ptr<link::Link> link = line.makeLink();
        const panel::Outcome outcome = panel::connect(*link);
        // The port opened either way: the commands stay offered.
        QCOMPARE(outcome.connected, std::optional<bool>(true));
        QCOMPARE(text(outcome.status), status);
        QCOMPARE(text(outcome.detail), detail);
        QCOMPARE(text(outcome.error), "<none>");
        // An answered connect does not set done either, so a caller has to judge a connect by
        // connected and status.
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
        // The bytes are weekday, hour, minute and second. Weekdays count from Monday as 0, so 4 is
        // Friday, and the numbers are shown without padding.
        QTest::newRow("valid") << ClockBytes{4, 7, 3, 0} << "Пт,7:3:0" << false;
        // Weekday 9 has no name, so the status leaves it out, but the impossible time is still
        // shown as it was sent, with the warning in the detail.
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
        // Only the end of what was sent is compared: the letter T, then weekday 6, hour 23 (0x17),
        // minute 59 (0x3b) and second 58 (0x3a), each as one raw byte.
        QCOMPARE(QByteArray::fromStdString(bench.line.written()).right(5),
                 QByteArray("T\x06\x17\x3b\x3a", 5));
        // Together with Sunday above, this fixes both ends of the shift: 0 becomes 6 and 1 becomes
        // 0, as (day + 6) modulo 7 gives.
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
        // A filler unlike the start of the device's memory: had the 100 received bytes been copied
        // over, byte 0 would be 3 instead of 0x5A.
        untouched.fill(0x5A);
        image::Image target = untouched;
        outcome = panel::read(*cut.link, target, {});
        QVERIFY(!outcome.done);
        QCOMPARE(text(outcome.error), "Получено 100 из 256 байт.");
        // The check is on the optional itself, so an outcome that held false, meaning
        // disconnected, would fail here as well.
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
        // The callback runs once for the whole image, not once per byte. The bad echo alone does
        // not fail the write, since the contents read back decide.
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

    // Every command of the layer over a device that answers in each way it can: the outcome's
    // code, its kind as records keep it, and the data it carries. Nothing throws.
    void theCommandLayerGivesEveryAnswerItsCode() {
        using panel::device::Code;
        namespace device = panel::device;
        const image::Image image = imageOf(patternMemory());
        // One row is a change to the default device options, the command to run on that device,
        // and the code and record kind expected of it.
        struct Case {
            const char* name;
            std::function<void(emulator::Options&)> device;
            std::function<device::Result(link::Link&)> command;
            Code code;
            const char* kind;
        };
        const auto none = [](emulator::Options&) {};
        const auto probe = [](link::Link& l) { return device::probe(l); };
        const auto query = [](link::Link& l) { return device::queryClock(l); };
        const auto set = [](link::Link& l) {
            // setClock takes a function that gives the time, not a reading, so a fixed Wednesday
            // 10:00:00 can stand in for the real clock.
            return device::setClock(l, [] { return link::ClockReading{2, 10, 0, 0}; });
        };
        const auto read = [](link::Link& l) { return device::read(l); };
        const auto write = [&](link::Link& l) {
            return device::write(l, image, link::ReadBack::Always);
        };
        const auto verify = [&](link::Link& l) { return device::verify(l, image); };
        const Case cases[] = {
            {"probe answered", none, probe, Code::Done, ""},
            {"probe silent", [](auto& o) { o.silent = true; }, probe, Code::NoAnswer, "no-answer"},
            {"clock", none, query, Code::Done, ""},
            {"clock impossible",
             [](auto& o) {
                 o.clock = {9, 25, 61, 0};
             },
             query, Code::ClockInvalid, "clock"},
            {"clock short", [](auto& o) { o.shortClock = true; }, query, Code::NoClock, "clock"},
            {"clock set", none, set, Code::Done, ""},
            {"clock set unconfirmed", [](auto& o) { o.wrongClockAnswer = true; }, set,
             Code::ClockNotSet, "clock"},
            {"read", none, read, Code::Done, ""},
            {"read cut short", [](auto& o) { o.readCount = 100; }, read, Code::Transfer,
             "transfer"},
            {"write proven", none, write, Code::Done, ""},
            {"write stuck byte",
             [](auto& o) {
                 // Cell 7 keeps 0xEE whatever is written to it. The image has 0x34 there, so the
                 // read-back cannot match.
                 o.stuck = {{7, 0xEE}};
             },
             write, Code::NotProven, "not-proven"},
            {"write to a flooding line", [](auto& o) { o.flood = true; }, write, Code::Transfer,
             "transfer"},
            {"verify other bytes", none, verify, Code::Differs, "not-proven"},
        };
        for (const Case& row : cases) {
            emulator::Options options;
            row.device(options);
            // The verify row starts from a blank memory, so that it differs from the patterned
            // image; the other rows start with the pattern itself.
            Bench bench(options, row.code == Code::Differs ? emulator::Memory{} : patternMemory());
            const device::Result result = row.command(*bench.link);
            // The rows run in a plain loop, so the test framework does not know their names;
            // passing row.name is what identifies the failing one.
            QVERIFY2(result.code == row.code, row.name);
            QCOMPARE(QString(outcomes::kindOf(result.code)), QString(row.kind));
            // A failure that ended the exchange says why in the link's words; others need none.
            QVERIFY2(outcomes::endsExchange(result.code) == !result.message.empty() ||
                         result.code == Code::NotProven,
                     row.name);
        }
        // The data each outcome carries.
        Bench stuck([] {
            emulator::Options o;
            o.stuck = {{7, 0xEE}};
            return o;
        }());
        const device::Result unproven = device::write(*stuck.link, image, link::ReadBack::Always);
        // An unproven write hands back the image as it was read, with 0xEE at byte 7, and not the
        // image that was sent.
        QVERIFY(unproven.image && (*unproven.image)[7] == 0xEE && !unproven.verified);
        QVERIFY2(QString::fromStdString(unproven.message).contains("7"), unproven.message.c_str());
        emulator::Options impossible;
        impossible.clock = {9, 25, 61, 0};
        Bench wrongClock(impossible);
        const device::Result clock = device::queryClock(*wrongClock.link);
        // The impossible reading is carried along with its failure code, which lets a caller still
        // show the hour 25.
        QVERIFY(clock.clock && clock.clock->hour == 25);

        // A command on a port that is not open fails as the port's failure, thrown by nothing.
        ScriptedLine line(emulator::Options{}, {});
        const std::unique_ptr<link::Link> closed = line.makeLink();
        // The link was made but never opened, and the failure has to come back as a code that ends
        // the exchange; an exception would fail the test here.
        QVERIFY(outcomes::endsExchange(device::read(*closed).code));
    }

    // One device's programming: its backup first (a backup not read or not kept leaves the
    // device unwritten), the write read back, the clock set after its drift was measured.
    void programmingKeepsTheBackupWriteAndClockInStep() {
        namespace device = panel::device;
        using device::Code;
        const image::Image image = imageOf(patternMemory());
        std::vector<device::Stage> stages;
        int bytes = 0;
        device::Steps steps;
        steps.readBack = link::ReadBack::Always;
        // The callbacks capture the local variables by reference, so those variables must outlive
        // each run that uses these steps.
        steps.stageStarts = [&](device::Stage stage) { stages.push_back(stage); };
        steps.progress = [&] { ++bytes; };
        image::Image kept{};
        // The returned string is the verdict: empty means the backup was kept, and any other text
        // is the reason it was not, which stops the programming before the write.
        steps.keepBackup = [&](const image::Image& held) {
            kept = held;
            return std::string();
        };
        // The device's clock is 90 s ahead of the time sent.
        steps.clock = [] { return link::ClockReading{2, 10, 0, 0}; };
        emulator::Options ahead;
        ahead.clock = {2, 10, 1, 30};
        emulator::Memory before{};
        // A filling unlike the image's pattern, so the backup taken before the write cannot be
        // mistaken for the image written after it.
        before.fill(0x42);
        Bench bench(ahead, before);
        device::Result result = device::program(*bench.link, image, steps);
        QVERIFY(result.ok());
        QVERIFY(result.verified);
        // The drift is the device's time minus the time sent, 10:01:30 less 10:00:00, so a clock
        // that runs ahead gives a positive number. It has to be measured before the clock is set,
        // as setting it wipes out the difference.
        QCOMPARE(result.clockDrift, std::optional<int>(90));
        QVERIFY(result.held && *result.held == imageOf(before) && kept == imageOf(before));
        QVERIFY(imageOf(bench.line.memory()) == image);
        // The order matters: the backup has to come before the write that replaces the old
        // contents.
        QCOMPARE(stages,
                 (std::vector<device::Stage>{device::Stage::Backup, device::Stage::Writing,
                                             device::Stage::ReadingBack, device::Stage::Clock}));
        // Progress is counted per byte over three full passes: the backup read, the write and the
        // read-back. The clock adds nothing. Later runs with the same steps go on adding to this
        // count and to stages, so both are compared here, before those runs.
        QCOMPARE(bytes, 3 * int(image::kImageSize));

        // A backup that could not be kept: not written, its reason and what it held kept.
        steps.keepBackup = [](const image::Image&) { return std::string("диск полон"); };
        Bench full(emulator::Options{}, before);
        result = device::program(*full.link, image, steps);
        // The reason comes through word for word, and held still carries the contents that were
        // read, so they are not lost with the failed saving.
        QVERIFY(result.code == Code::Backup && result.message == "диск полон" && result.held);
        QVERIFY(imageOf(full.line.memory()) == imageOf(before));

        // A backup not read: not written, nothing held.
        steps.keepBackup = [](const image::Image&) { return std::string(); };
        emulator::Options cut;
        cut.readCount = 10;
        Bench unread(cut, before);
        result = device::program(*unread.link, image, steps);
        // Ten bytes are not a whole image, so held stays empty and does not offer a partial
        // backup.
        QVERIFY(result.code == Code::Backup && !result.held && !result.message.empty());
        // Looks at what was sent and not at the memory, so even a write begun and then broken off
        // would show.
        QCOMPARE(unread.line.written().find('W'), std::string::npos);

        // Written and proven, but the clock not confirmed: its own code, the write's facts kept.
        steps.keepBackup = {};
        emulator::Options unconfirmed;
        unconfirmed.wrongClockAnswer = true;
        Bench clockless(unconfirmed);
        result = device::program(*clockless.link, image, steps);
        // The code reports the last step that failed, while verified still tells that the image is
        // in the device and proven.
        QVERIFY(result.code == Code::ClockNotSet && result.verified);
    }

    void heldValuesAreAskedAboutBeforeAWriteOrASave() {
        image::Settings settings;
        QVERIFY(!panel::heldValuesQuestion(settings, panel::Proceed::Write));
        // readSettingsJson returns an empty string on success. The value 30000 is one that the
        // device would not keep as typed, which is what raises the question.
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
            // Both line breaks belong to the heading checked above, so exactly one line follows
            // it, for the one value in doubt.
            QCOMPARE(QString::fromStdString(question->text).count('\n'), 2);
            QCOMPARE(question->buttons, (std::vector<std::string>{button, "Отмена"}));
            // Going on is the operator's choice: Enter and Escape both cancel.
            QCOMPARE(question->preferred, 1);
            QCOMPARE(question->reject, 1);
        }
        const panel::Question close = panel::saveChangesQuestion();
        QCOMPARE(close.buttons, (std::vector<std::string>{"Сохранить", "Не сохранять", "Отмена"}));
        // These numbers are positions in the list of buttons, so a change in the buttons' order
        // has to change them too. Here the preferred choice saves, unlike in the question above,
        // and rejecting cancels the closing and is kept apart from discarding.
        QCOMPARE(close.preferred, 0);
        QCOMPARE(close.discard, 1);
        QCOMPARE(close.reject, 2);
    }

    void aChangeUndoneByHandIsNoChange() {
        image::Settings settings;
        // The clean state is held as a copy: settings is changed below, and a form that only
        // referred to it would never see a difference.
        panel::CleanForm clean(settings);
        QVERIFY(!clean.holdsChanges(settings));
        QCOMPARE(image::readSettingsJson(R"({"R_4ns": true})", settings), std::string());
        QVERIFY(clean.holdsChanges(settings));
        QCOMPARE(image::readSettingsJson(R"({"R_4ns": false})", settings), std::string());
        // The values are compared with the clean copy, and no "touched" flag is kept, so turning
        // the setting on and off again leaves no change.
        QVERIFY(!clean.holdsChanges(settings));
        QCOMPARE(image::readSettingsJson(R"({"R_4ns": true})", settings), std::string());
        // Moves the point of comparison: from here on the setting switched on is the clean state,
        // as after a save.
        clean.markClean(settings);
        QVERIFY(!clean.holdsChanges(settings));
    }
};

// Runs the tests without an application object, so nothing here may depend on widgets or on a
// running event loop.
QTEST_APPLESS_MAIN(TestPanel)
#include "tst_panel.moc"

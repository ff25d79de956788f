/*
 * Turns a configuration image into the plain text and numbers of a settings sheet. buildSheet
 * decodes the image onto a base form and wraps it in one Words object, which the helpers ask for
 * captions and values while they build the sections for states, inputs and alarms. A field is
 * looked up by its address, so the helpers take settings by reference and may pass on only fields
 * of that one decoded form. Alarm times are the exception: they are read from the image's bytes.
 * unheldValuesOf works apart from this, on settings as typed, and yields the list that buildSheet
 * accepts as its last argument.
 */
#include "sheet_model.h"

#include "decoded_form.h"
#include "sheet_texts.h"

#include "image/captions.h"
#include "image/codec.h"
#include "image/describe.h"
#include "image/held_value.h"
#include "image/items.h"
#include "image/number.h"

#include <QCryptographicHash>

namespace programmer::sheet {

namespace {

namespace cap = image::captions;

using image::item::kModePulses;
using image::item::kNoAction;
using image::item::kNoActions;
using image::item::kPerOutput;
constexpr int kHashDigits = 16;
constexpr int kMinutesPerDay = 24 * 60;

// The length is passed along because a string_view need not end in a null byte.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
QString plain(std::string_view caption) {
    return QString::fromStdString(image::plainCaption(caption));
}

// The window's words for the controls of one decoded form.
class Words {
public:
    explicit Words(const DecodedForm& form) : m_form(form) {}

    bool set(const void* field) const { return m_form.isSet(field); }
    // The value as the window shows it: a list's item, an edit box's text.
    QString value(const void* field) const {
        // `field` must point at a control's own field in this form's settings; the address of a
        // copy would match no control.
        return QString::fromStdString(image::valueText(*m_form.control(field)));
    }
    QString withUnit(const void* field) const {
        return QString::fromStdString(image::valueWithUnit(*m_form.control(field)));
    }
    QString label(const void* field) const { return plain(m_form.control(field)->captions.label); }
    QString group(const void* field) const { return plain(m_form.control(field)->captions.group); }
    int number(const std::string& text) const { return image::parseNumber(text); }

private:
    const DecodedForm& m_form;
};

// "Длительность 1 200 ms, Длительность 0 100 ms, Количество 3".
QString pulseDetail(const Words& w, const image::OutputAction& out) {
    // One arg() call with all six texts fills the markers in a single pass, so a "%3" inside a
    // caption or a value is not taken for a marker.
    return QStringLiteral("%1 %2, %3 %4, %5 %6")
        .arg(w.label(&out.pulseOn), w.withUnit(&out.pulseOn), w.label(&out.pulseOff),
             w.withUnit(&out.pulseOff), w.label(&out.count), w.value(&out.count));
}

// The outputs of a per-output reaction that the decode sets and that do something.
QList<OutputLine> outputLines(const Words& w, const image::Reaction& reaction) {
    QList<OutputLine> lines;
    for (const image::OutputAction& out : reaction.outputs) {
        // kNoAction is the idle mode of a single output; kNoActions, used further down, is the
        // idle item of a whole action list.
        if (!w.set(&out.mode) || out.mode == kNoAction)
            continue;
        OutputLine line{
            QStringLiteral("%1: %2").arg(w.group(&out.mode), w.value(&out.mode)), {}, std::nullopt};
        if (out.mode == kModePulses) {
            line.detail = pulseDetail(w, out);
            // The same three fields that `detail` gives as text, here as numbers: 200, 100 and 3
            // for the example above pulseDetail.
            line.pulses =
                PulseTrain{w.number(out.pulseOn), w.number(out.pulseOff), w.number(out.count)};
        }
        lines << line;
    }
    return lines;
}

// An event whose action list the decode sets, with `head` before its action:
// "<head>: Перейти в режим "стоп"", or its outputs for "Выбрать действия". Nothing when the
// event does nothing.
std::optional<EventEntry> eventOf(const Words& w, const QString& head,
                                  const image::Reaction& reaction) {
    if (!w.set(&reaction.action))
        return std::nullopt;
    EventEntry entry{QStringLiteral("%1: %2").arg(head, w.value(&reaction.action)), {}};
    // The action's name alone would claim an effect, so a per-output reaction with no line to show
    // cancels the whole event.
    if (reaction.action == kPerOutput) {
        entry.outputs = outputLines(w, reaction);
        if (entry.outputs.isEmpty())
            return std::nullopt;
    }
    return entry;
}

// "События 1 и 2 › Переход 1-->0 на время 100 ms".
QString transitionHead(const Words& w, std::string_view tab, const image::Transition& t) {
    return QStringLiteral("%1 › %2 %3").arg(plain(tab), w.label(&t.time), w.withUnit(&t.time));
}

// An event pair's transitions; those of events 3 and 4 only when their enable box is ticked.
void addPair(const Words& w, InputSection& section, std::string_view tab,
             const image::EventPair& pair, const bool* enableFall = nullptr,
             const bool* enableRise = nullptr) {
    const auto add = [&](const image::Transition& t, const bool* enable) {
        // A null `enable` means the transition has no box and is always considered. With a box,
        // the decode must have set it and it must be ticked: a tick that the decode did not set
        // does not count.
        if (enable && !(w.set(enable) && *enable))
            return;
        if (auto event = eventOf(w, transitionHead(w, tab, t), t.reaction))
            section.events << *event;
    };
    add(pair.fall, enableFall);
    add(pair.rise, enableRise);
}

InputSection input1(const Words& w, const image::Input1& in) {
    // `idle` stays empty here; buildSheet fills it once the events are known.
    InputSection s{fromView(cap::inputPage(1)), {}, {}, {}};
    if (w.set(&in.mode))
        s.facts << QStringLiteral("%1: %2").arg(plain(cap::kInput1Mode), w.value(&in.mode));
    addPair(w, s, cap::kEvents12Tab, in.events12);
    addPair(w, s, cap::kEvents34Tab, in.events34, &in.enableFall34, &in.enableRise34);

    // A band needs both ends: with either one unset, no line is written.
    if (w.set(&in.freqLow) && w.set(&in.freqHigh))
        s.facts << QStringLiteral("%1 %2 %3 %4")
                       .arg(w.label(&in.freqLow), w.withUnit(&in.freqLow), w.label(&in.freqHigh),
                            w.withUnit(&in.freqHigh));
    const auto frequencyEvent = [&](std::string_view tab, const std::string& time,
                                    const image::Reaction& reaction) {
        // The time box decides for the whole tab: while it is unset, the reaction is not looked
        // at.
        if (!w.set(&time))
            return;
        const QString head =
            QStringLiteral("%1 › %2 %3").arg(plain(tab), w.label(&time), w.withUnit(&time));
        if (auto event = eventOf(w, head, reaction))
            s.events << *event;
    };
    frequencyEvent(cap::kFrequencyOnTab, in.freqOnTime, in.freqOn);
    frequencyEvent(cap::kFrequencyOffTab, in.freqOffTime, in.freqOff);

    // Printed as a pair or not at all, like the band above, but with bare values and no units.
    const auto limits = [&](const std::string& low, const std::string& high) {
        if (w.set(&low) && w.set(&high))
            s.facts << QStringLiteral("%1 %2 %3 %4")
                           .arg(w.label(&low), w.value(&low), w.label(&high), w.value(&high));
    };
    limits(in.pulseMin, in.pulseMax);
    limits(in.pauseMin, in.pauseMax);
    if (w.set(&in.packetCount))
        s.facts << QStringLiteral("%1: %2").arg(w.label(&in.packetCount), w.value(&in.packetCount));
    // This reaction has no time box to quote, so the tab's caption alone is the head.
    if (auto event = eventOf(w, plain(cap::kPacketModeTab), in.packet))
        s.events << *event;
    return s;
}

InputSection input2(const Words& w, const image::Input2& in) {
    InputSection s{fromView(cap::inputPage(2)), {}, {}, {}};
    addPair(w, s, cap::kEvents12Tab, in.events12);
    addPair(w, s, cap::kEvents34Tab, in.events34, &in.enableFall34, &in.enableRise34);
    return s;
}

// Inputs 3 and 4 only switch the state; "Нет действий" does nothing.
InputSection simpleInput(const Words& w, int number, const image::SimpleInput& in) {
    InputSection s{fromView(cap::inputPage(number)), {}, {}, {}};
    // `action` must stay a reference: w.set() and w.value() find the control by address, and a
    // by-value parameter would have an address of its own.
    const auto add = [&](const std::string& time, const int& action) {
        if (w.set(&action) && action != kNoActions)
            s.events << EventEntry{QStringLiteral("%1 %2: %3")
                                       .arg(w.label(&time), w.withUnit(&time), w.value(&action)),
                                   {}};
    };
    add(in.timeFall, in.actionFall);
    add(in.timeRise, in.actionRise);
    return s;
}

// Levels are shown whether or not the decode set them, while notes list ticked boxes only.
// `noScan` is null for a state without such boxes. `sleep` is tested without w.set(), because the
// image carries nothing that could set it.
StateColumn stateColumn(const Words& w, std::string_view caption, const image::Levels& levels,
                        const std::array<bool, 4>* noScan, const bool& sleep) {
    StateColumn column{plain(caption), {}, {}, {}};
    for (std::size_t n = 0; n < levels.size(); ++n)
        column.levels[n] = w.value(&levels[n]);
    if (noScan)
        for (const bool& box : *noScan)
            if (w.set(&box) && box)
                column.notes << w.label(&box);
    // The Sleep boxes are not in the image: the device never learns of them.
    if (sleep)
        column.notes << QStringLiteral("%1: %2").arg(w.label(&sleep), texts::notWritten());
    return column;
}

// The image position whose byte changes when alarm `k`'s time box goes from "00:00" to
// `time`, found by the encoder itself.
std::size_t timeByte(int k, const char* time) {
    // Both images come from settings that differ only in this alarm's time, so the first unequal
    // byte is where that part of the time is stored. For k = 2 and "01:00" it is the hour byte of
    // alarm 2. The byte layout thus stays the encoder's knowledge alone.
    image::Settings settings;
    settings.alarms[k - 1].time = "00:00";
    const image::Image before = image::encode(settings);
    settings.alarms[k - 1].time = time;
    const image::Image after = image::encode(settings);
    // The search stops at the last byte at the latest, so the result is a valid index even if no
    // byte differs.
    std::size_t at = 0;
    while (at + 1 < before.size() && before[at] == after[at])
        ++at;
    return at;
}

// The hour and minute the device holds for alarm `k`. The time box shows only the last two
// digits of an hour or minute byte above 99, so they are read from the image.
std::pair<int, int> hourAndMinute(const image::Image& image, int k) {
    // "01:00" changes only the hour and "00:01" only the minute, so each finds its own byte. An
    // hour byte of 107 is returned as 107, where the time box would show "07".
    return {image[timeByte(k, "01:00")], image[timeByte(k, "00:01")]};
}

AlarmEntry alarmEntry(const Words& w, const image::Image& image, int number,
                      const image::Alarm& alarm) {
    AlarmEntry entry;
    entry.number = number;
    entry.title = fromView(cap::alarmPage(number));
    entry.enabled = w.set(&alarm.enabled) && alarm.enabled;
    // An alarm that is off gets only a number, a title and a summary. The rest keeps its defaults,
    // so `fires` is false and no day is marked.
    if (!entry.enabled) {
        entry.summary = texts::alarmOff();
        return entry;
    }
    const auto [hour, minute] = hourAndMinute(image, number);
    // Padding to two digits never cuts: 7 becomes "07" and 107 stays "107".
    entry.time = QStringLiteral("%1:%2")
                     .arg(hour, 2, 10, QLatin1Char('0'))
                     .arg(minute, 2, 10, QLatin1Char('0'));
    // 07:30 gives 7 * 60 + 30 = 450. An impossible time is computed too (25:00 gives 1500), so
    // check `fires` before using this as a position in the day.
    entry.minuteOfDay = hour * 60 + minute;
    QStringList days;
    for (std::size_t d = 0; d < alarm.days.size(); ++d) {
        entry.days[d] = w.set(&alarm.days[d]) && alarm.days[d];
        if (entry.days[d])
            days << w.label(&alarm.days[d]);
    }
    // Hour and minute are tested separately because 10:75 gives 675 minutes, which would pass on
    // the total alone.
    const bool timeOfDay = hour < 24 && minute < 60 && entry.minuteOfDay < kMinutesPerDay;
    // The action plays no part: an alarm whose outputs are all left alone still counts as firing.
    entry.fires = timeOfDay && !days.isEmpty();
    // The time is judged first, so an alarm with an impossible time and no days reports only the
    // time.
    if (!timeOfDay)
        entry.summary = texts::impossibleTime(entry.time);
    else if (days.isEmpty())
        entry.summary = texts::noDays();
    else
        entry.summary = QStringLiteral("%1; %2").arg(entry.time, days.join(QStringLiteral(", ")));
    if (w.set(&alarm.reaction.action)) {
        entry.action = w.value(&alarm.reaction.action);
        if (alarm.reaction.action == kPerOutput) {
            entry.outputs = outputLines(w, alarm.reaction);
            // Per-output actions where every output is left alone: the alarm does nothing.
            if (entry.outputs.isEmpty())
                entry.action = QString::fromStdString(image::simpleActionItems().at(kNoActions));
        }
    }
    return entry;
}

} // namespace

QList<UnheldValue> unheldValuesOf(const image::Settings& settings) {
    // `scratch` only supplies the list of controls with their captions and units; the typed and
    // held values come from `settings`. unheld.index counts in the order of controlsOf, so both
    // calls must number the controls alike.
    image::Settings scratch;
    const std::vector<image::ControlRef> controls = image::controlsOf(scratch);
    const auto text = [](std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    };
    QList<UnheldValue> list;
    for (const image::UnheldValue& unheld : image::unheldValues(settings)) {
        const image::ControlRef& control = controls.at(unheld.index);
        list << UnheldValue{text(image::captionPath(control)), text(unheld.text),
                            text(unheld.value.held),
                            text(image::reasonText(unheld.value, control.captions.unit))};
    }
    return list;
}

QString imageHash(const image::Image& image) {
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    // 16 hex digits are the first 8 of the digest's 32 bytes.
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(kHashDigits));
}

Sheet buildSheet(const image::Image& image, const image::Settings& base, const SheetHead& head,
                 const QList<UnheldValue>& unheld) {
    // `w` and `s` both refer to `form`, so it must live until the sheet is complete. The sheet
    // itself receives finished strings and numbers and does not depend on it afterwards.
    const DecodedForm form(image, base);
    const Words w(form);
    const image::Settings& s = form.settings();

    Sheet sheet;
    sheet.title = texts::title();
    sheet.head << QStringLiteral("%1: %2").arg(texts::source(), head.source)
               << QStringLiteral("%1: %2").arg(
                      texts::created(), head.created.toString(QStringLiteral("dd.MM.yyyy HH:mm")))
               << QStringLiteral("%1: %2").arg(texts::imageHash(), imageHash(image))
               << QStringLiteral("%1: %2").arg(texts::version(), head.version);
    sheet.unheld = unheld;

    // Captions count from 1 and the arrays from 0: levelRow(1) goes into outputRows[0].
    for (int n = 1; n <= 4; ++n)
        sheet.outputRows[n - 1] = plain(cap::levelRow(n));
    sheet.states[0] =
        stateColumn(w, cap::kStopState, s.main.stopLevels, &s.main.stopNoScan, s.main.stopSleep);
    sheet.states[1] =
        stateColumn(w, cap::kTransmitState, s.main.transmitLevels, nullptr, s.main.transmitSleep);
    if (w.set(&s.main.transmitMinutes))
        sheet.states[1].duration = QStringLiteral("%1: %2").arg(
            w.label(&s.main.transmitMinutes), w.withUnit(&s.main.transmitMinutes));
    sheet.states[2] = stateColumn(w, cap::kRecordState, s.main.recordLevels, &s.main.recordNoScan,
                                  s.main.recordSleep);

    sheet.inputs << input1(w, s.input1) << input2(w, s.input2) << simpleInput(w, 3, s.inputs34[0])
                 << simpleInput(w, 4, s.inputs34[1]);
    // Runs after all four sections are in the list, since only then is it known which have no
    // events. kNoActions serves as the index of the list item whose words are shown.
    for (InputSection& input : sheet.inputs)
        if (input.events.isEmpty())
            input.idle = QString::fromStdString(image::simpleActionItems().at(kNoActions));

    for (int d = 0; d < 7; ++d)
        sheet.weekdays[d] = fromView(cap::weekday(d));
    // alarmEntry gets the number counted from 1, as the titles and timeByte expect, and the image
    // beside the decoded alarm for its hour and minute bytes.
    for (int k = 1; k <= 5; ++k)
        sheet.alarms << alarmEntry(w, image, k, s.alarms[k - 1]);
    return sheet;
}

} // namespace programmer::sheet

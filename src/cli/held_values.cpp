/*
 * Turns the values a device will not hold as written into issues that carry both a readable line
 * and a JSON object. The image layer finds the values and gives each one's index in the control
 * table; controlAt() turns that index into the control whose captions name it. settingsIssues()
 * works from settings and imageIssues() from stored bytes. acceptHeldValues() builds on
 * settingsIssues() and decides whether a command may go on.
 */
#include "held_values.h"

#include "words_text.h"

#include "image/controls.h"
#include "image/describe.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace programmer::cli {
namespace {

// The size is passed because a string_view need not end in a null byte.
QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The control of the table at `index`, with its captions.
image::ControlRef controlAt(std::size_t index) {
    // Static, so the table is built once, on the first call, and the settings its controls were
    // made from live as long as it does. An index beyond the table throws std::out_of_range.
    static image::Settings scratch;
    static const std::vector<image::ControlRef> controls = image::controlsOf(scratch);
    return controls.at(index);
}

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

QList<HeldIssue> settingsIssues(const image::Settings& settings) {
    QList<HeldIssue> issues;
    for (const image::UnheldValue& unheld : image::unheldValues(settings)) {
        const image::ControlRef control = controlAt(unheld.index);
        const QString name = QString::fromStdString(unheld.name);
        const QString caption = utf8(image::captionPath(control));
        const QString text = utf8(unheld.text);
        const QString held = utf8(unheld.value.held);
        const QString reason = utf8(image::reasonText(unheld.value, control.captions.unit));
        // An impossible time is held as typed: the value is not changed, only useless.
        const bool changed = unheld.value.reason != image::HeldReason::ImpossibleTime;
        // All the strings go into one arg() call, which replaces the markers in a single pass: a
        // typed text of "%2" stays as it is, where chained calls would put the next value into it.
        const QString line =
            changed
                ? QStringLiteral("%1 (%2): «%3» → «%4»: %5").arg(name, caption, text, held, reason)
                : QStringLiteral("%1 (%2): «%3»: %4").arg(name, caption, text, reason);
        // The object has "held" even for an impossible time, though the line leaves it out.
        // QJsonObject sorts its keys, so they come out as caption, control, held, reason, text
        // whatever the order here.
        issues << HeldIssue{name, caption, line,
                            compact({{QStringLiteral("control"), name},
                                     {QStringLiteral("caption"), caption},
                                     {QStringLiteral("text"), text},
                                     {QStringLiteral("held"), held},
                                     {QStringLiteral("reason"), reason}})};
    }
    return issues;
}

QList<HeldIssue> imageIssues(const image::Image& image) {
    QList<HeldIssue> issues;
    for (const image::ImpossibleAlarmTime& time : image::impossibleAlarmTimes(image)) {
        const image::ControlRef control = controlAt(time.index);
        const QString name = QString::fromStdString(control.name);
        const QString caption = utf8(image::captionPath(control));
        // Made only to ask reasonText() for the wording of this reason, so both kinds of issue
        // explain an impossible time through the same function.
        image::HeldValue value;
        value.reason = image::HeldReason::ImpossibleTime;
        const QString reason = utf8(image::reasonText(value));
        issues << HeldIssue{name, caption,
                            words::text(words::kImpossibleAlarmTime)
                                .arg(name, caption)
                                .arg(time.hour)
                                .arg(time.minute)
                                .arg(reason),
                            compact({{QStringLiteral("control"), name},
                                     {QStringLiteral("caption"), caption},
                                     {QStringLiteral("hour"), time.hour},
                                     {QStringLiteral("minute"), time.minute},
                                     {QStringLiteral("reason"), reason}})};
    }
    return issues;
}

bool acceptHeldValues(Console& console, const QString& path, const image::Settings& settings,
                      Unheld unheld) {
    // Returns before the issues are even looked for; the caller shows them itself.
    if (unheld == Unheld::Silently)
        return true;
    const QList<HeldIssue> issues = settingsIssues(settings);
    if (issues.isEmpty())
        return true;
    if (unheld == Unheld::AsForm) {
        for (const HeldIssue& issue : issues)
            console.error(words::text(words::kSettingsTakenAsGiven).arg(path, issue.line));
        return true;
    }
    // Only Refuse gets here: the file is named first, then one indented line per issue and the
    // closing advice go out in a single write.
    console.error(words::text(words::kSettingsNotHeld).arg(path));
    QByteArray lines;
    for (const HeldIssue& issue : issues)
        lines += "  " + issue.line.toUtf8() + '\n';
    lines += words::text(words::kFixOrAsForm).toUtf8();
    console.errBytes(lines);
    return false;
}

} // namespace programmer::cli

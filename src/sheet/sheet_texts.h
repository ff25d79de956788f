#pragma once

#include "words/operator_messages.h"

#include <QString>

// The sheet's own words: its title, the labels of its head, its section headings and what it
// says about alarms that will not fire. Every word about a setting itself (captions, units,
// list items) comes from the control table of the image layer, as the window shows it.
namespace programmer::sheet::texts {

inline QString title() {
    return QStringLiteral("Лист настроек");
}
inline QString source() {
    return QStringLiteral("Источник");
}
inline QString created() {
    return QStringLiteral("Составлен");
}
inline QString imageHash() {
    return QStringLiteral("SHA-256 образа");
}
inline QString version() {
    return QStringLiteral("Версия программы");
}
// The program named as the creator of a PDF sheet.
inline QString programName() {
    return QString::fromUtf8(words::kTitle);
}
inline QString windowForm() {
    return QStringLiteral("форма окна «Программатор»");
}

inline QString unheldHeading() {
    return QStringLiteral("Значения, которые устройство не сохранит в том виде, как они введены");
}
// "<where>: «typed» → held (reason)".
inline QString unheldLine(const QString& where, const QString& typed, const QString& held,
                          const QString& reason) {
    QString line = QStringLiteral("%1: «%2» → «%3»").arg(where, typed, held);
    if (!reason.isEmpty())
        line += QStringLiteral(" (%1)").arg(reason);
    return line;
}

// A heading again at the top of a page that its part goes on to.
inline QString continued(const QString& heading) {
    return QStringLiteral("%1 (продолжение)").arg(heading);
}

inline QString statesHeading() {
    return QStringLiteral("Состояния устройства");
}
inline QString inputsHeading() {
    return QStringLiteral("Входы");
}
inline QString alarmsHeading() {
    return QStringLiteral("Будильники");
}
inline QString notWritten() {
    return QStringLiteral("не записывается в устройство");
}

inline QString alarmOff() {
    return QStringLiteral("выключен");
}
inline QString noDays() {
    return QStringLiteral("включён, но не выбран ни один день: не сработает");
}
inline QString impossibleTime(const QString& time) {
    return QStringLiteral("включён, но времени %1 нет в сутках: не сработает").arg(time);
}
inline QString page(int number, int count) {
    return QStringLiteral("стр. %1 из %2").arg(number).arg(count);
}

} // namespace programmer::sheet::texts

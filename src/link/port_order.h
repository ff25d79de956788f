#pragma once

#include "link/ports.h"

#include <QString>

#include <utility>

namespace programmer::link {

// The order of the port list on every system: by the letters of the name, then by the
// number at its end as a number ("ttyUSB2" before "ttyUSB10", "COM2" before "COM10").
inline bool portNameLess(const PortInfo& a, const PortInfo& b) {
    const auto split = [](const QString& name) {
        qsizetype stem = name.size();
        while (stem > 0 && name[stem - 1].isDigit())
            --stem;
        qsizetype digits = stem;
        while (digits + 1 < name.size() && name[digits] == QLatin1Char('0'))
            ++digits; // leading zeros add nothing to the number
        return std::pair{name.left(stem).toUpper(), name.mid(digits)};
    };
    const auto [stemA, numberA] = split(a.name);
    const auto [stemB, numberB] = split(b.name);
    if (stemA != stemB)
        return stemA < stemB;
    if (numberA.size() != numberB.size())
        return numberA.size() < numberB.size();
    if (numberA != numberB)
        return numberA < numberB;
    return a.name < b.name; // names that differ only in case or zeros keep one order
}

} // namespace programmer::link

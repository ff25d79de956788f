#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace programmer::cli {

// What a date without a time stands for.
enum class DateAlone {
    Refused,    // a time must be given (clock set --time)
    StartOfDay, // its first moment (records --since)
    EndOfDay,   // its last moment (records --until)
};

// A moment as every option that takes one reads it: "ГГГГ-ММ-ДД ЧЧ:ММ[:СС[.ммм]]" with a space
// or "T" between date and time, local time unless an offset or "Z" follows; a date alone as
// `dateAlone` says. Nothing for any other text.
std::optional<QDateTime> momentOf(const QString& text, DateAlone dateAlone);

} // namespace programmer::cli

#include "moments.h"

namespace programmer::cli {

std::optional<QDateTime> momentOf(const QString& text, DateAlone dateAlone) {
    const QString trimmed = text.trimmed();
    // QDate takes the date at the head of a longer text too: only a date alone is one.
    const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) {
        switch (dateAlone) {
        case DateAlone::Refused:
            return std::nullopt;
        case DateAlone::StartOfDay:
            return QDateTime(date, QTime(0, 0));
        case DateAlone::EndOfDay:
            return QDateTime(date, QTime(23, 59, 59, 999));
        }
    }
    QString iso = trimmed;
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!moment.isValid() || iso.size() < 16)
        return std::nullopt;
    return moment;
}

} // namespace programmer::cli

#include "summary.h"

#include "words/system_errors.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace programmer::records {
namespace {

constexpr int kTopFailures = 3;

struct Tally {
    DaySummary summary;
    // Each kind of failure (its code, or for a record without one the message without the
    // port): how often, and the words it is shown with.
    std::map<QString, std::pair<int, QString>> failures;
    // Each device's first attempt of the day: when, and whether it succeeded.
    std::map<QString, std::pair<QDateTime, bool>> firstAttempts;
};

} // namespace

QString failureKind(const QString& message) {
    // A port as the messages name it: a path of the system's devices (a link under
    // /dev/serial included) or a Windows COM port.
    static const QString portName = QStringLiteral("(?:/dev/\\S+?|COM\\d+)");
    // "Порт P: …" and "P: …" before the message, and "… порта P: …" inside it.
    static const QRegularExpression leading(
        QStringLiteral("^(?:%1)?%2: ")
            .arg(QRegularExpression::escape(QString::fromUtf8(words::kPortLead)), portName));
    static const QRegularExpression inside(QStringLiteral(" %1(?=:)").arg(portName));
    QString kind = message;
    kind.remove(leading);
    kind.remove(inside);
    return kind.isEmpty() ? message : kind;
}

QList<DaySummary> summarize(const QList<Record>& records) {
    // Newest day first, then the stations in name order.
    auto order = [](const std::pair<QDate, QString>& a, const std::pair<QDate, QString>& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    };
    std::map<std::pair<QDate, QString>, Tally, decltype(order)> tallies(order);
    for (const Record& record : records) {
        const QDate day = record.time.toLocalTime().date();
        Tally& tally = tallies[{day, record.host}];
        tally.summary.day = day;
        tally.summary.station = record.host;
        const QString device = record.adapter.isEmpty() ? record.port : record.adapter;
        const bool succeeded = record.outcome == kWritten || record.outcome == kVerified;
        const auto [first, isNew] = tally.firstAttempts.try_emplace(device, record.time, succeeded);
        if (!isNew && record.time < first->second.first)
            first->second = {record.time, succeeded};
        if (record.outcome == kWritten)
            ++tally.summary.written;
        else if (record.outcome == kVerified)
            ++tally.summary.verified;
        else {
            ++tally.summary.failed;
            const QString words = failureKind(record.message);
            auto& [count, shown] =
                tally.failures[record.failure.isEmpty() ? words : record.failure];
            if (count++ == 0)
                shown = words;
        }
    }
    QList<DaySummary> days;
    for (auto& [key, tally] : tallies) {
        std::vector<std::pair<QString, int>> failures;
        for (const auto& [kind, counted] : tally.failures)
            failures.emplace_back(counted.second, counted.first);
        // The most common first; equal counts in the messages' order, so that every run
        // gives the same list.
        std::stable_sort(failures.begin(), failures.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        failures.resize(std::min<std::size_t>(failures.size(), kTopFailures));
        tally.summary.devices = int(tally.firstAttempts.size());
        for (const auto& [device, first] : tally.firstAttempts)
            tally.summary.firstPass += first.second ? 1 : 0;
        tally.summary.topFailures =
            QList<std::pair<QString, int>>(failures.begin(), failures.end());
        days << tally.summary;
    }
    return days;
}

} // namespace programmer::records

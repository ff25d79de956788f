#include "records_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace programmer::cli {
namespace {

constexpr int kShortSha = 12;

QString localTime(const QDateTime& time) {
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QString();
}

QString utcTime(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))
                          : QString();
}

QString outcomeWords(const QString& outcome) {
    if (outcome == records::kVerified)
        return QStringLiteral("проверено");
    if (outcome == records::kWritten)
        return QStringLiteral("записано");
    return QStringLiteral("сбой");
}

// Rows of cells as columns padded to their widest cell; the last column is not padded.
QByteArray aligned(const QList<QStringList>& rows) {
    QList<qsizetype> widths;
    for (const QStringList& row : rows)
        for (qsizetype k = 0; k < row.size(); ++k) {
            if (widths.size() <= k)
                widths << 0;
            widths[k] = std::max(widths[k], row[k].size());
        }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype k = 0; k < row.size(); ++k)
            line += k + 1 < row.size() ? row[k].leftJustified(widths[k] + 2) : row[k];
        text += line.trimmed() + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QString csvCell(QString cell) {
    if (!cell.contains(QRegularExpression(QStringLiteral("[\",\r\n]"))))
        return cell;
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

// The fields that the JSON lines and the CSV give, in their order.
QList<std::pair<QString, QJsonValue>> fieldsOf(const records::Record& record) {
    auto text = [](const QString& value) {
        return value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
    };
    return {{QStringLiteral("id"), record.id},
            {QStringLiteral("time"), utcTime(record.time)},
            {QStringLiteral("station"), record.host},
            {QStringLiteral("process"), record.process},
            {QStringLiteral("adapter"), text(record.adapter)},
            {QStringLiteral("port"), record.port},
            {QStringLiteral("source"), record.source},
            {QStringLiteral("sha256"), record.sha256},
            {QStringLiteral("outcome"), record.outcome},
            {QStringLiteral("message"), text(record.message)},
            {QStringLiteral("resent"), record.resent},
            {QStringLiteral("ms"), record.ms},
            {QStringLiteral("clockSet"), text(utcTime(record.clockSet))},
            {QStringLiteral("backup"), text(record.backup)},
            {QStringLiteral("previousSha256"), text(record.previousSha256)},
            {QStringLiteral("version"), text(record.version)}};
}

// A JSON value as text.
QByteArray json(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QByteArray recordsTable(const QList<records::Record>& records) {
    QList<QStringList> rows{{QStringLiteral("Время"), QStringLiteral("Станция"),
                             QStringLiteral("Адаптер"), QStringLiteral("Итог"),
                             QStringLiteral("SHA-256"), QStringLiteral("Повторы"),
                             QStringLiteral("мс"), QStringLiteral("Сбой")}};
    for (const records::Record& record : records)
        rows << QStringList{localTime(record.time),
                            record.host,
                            record.adapter.isEmpty() ? record.port : record.adapter,
                            outcomeWords(record.outcome),
                            record.sha256.left(kShortSha),
                            QString::number(record.resent),
                            QString::number(record.ms),
                            record.message};
    return aligned(rows);
}

QByteArray recordsJsonLines(const QList<records::Record>& records) {
    QByteArray text;
    for (const records::Record& record : records) {
        // QJsonObject sorts its keys; the line keeps them in the order above.
        QByteArray line = "{";
        for (const auto& [key, value] : fieldsOf(record)) {
            if (line.size() > 1)
                line += ',';
            line += json(key) + ':' + json(value);
        }
        text += line + "}\n";
    }
    return text;
}

QByteArray recordsCsv(const QList<records::Record>& records) {
    QStringList head;
    for (const auto& field : fieldsOf({}))
        head << field.first;
    QString text = head.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const records::Record& record : records) {
        QStringList cells;
        for (const auto& [key, value] : fieldsOf(record))
            cells << csvCell(value.isDouble() ? QString::number(value.toInteger())
                                              : value.toString());
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QByteArray summaryTable(const QList<records::DaySummary>& days) {
    QList<QStringList> rows{{QStringLiteral("День"), QStringLiteral("Станция"),
                             QStringLiteral("Записано"), QStringLiteral("Проверено"),
                             QStringLiteral("Сбоев"), QStringLiteral("Частые сбои")}};
    for (const records::DaySummary& day : days) {
        QStringList failures;
        for (const auto& [message, count] : day.topFailures)
            failures << QStringLiteral("%1 (%2)").arg(message).arg(count);
        rows << QStringList{day.day.toString(Qt::ISODate), day.station,
                            QString::number(day.written),  QString::number(day.verified),
                            QString::number(day.failed),   failures.join(QStringLiteral("; "))};
    }
    return aligned(rows);
}

} // namespace programmer::cli

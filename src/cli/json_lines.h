#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// JSON as the tool writes it, through nlohmann-json: objects keep their keys in the order
// given, so a log line, a record and a command's --json object read the same every time.
namespace programmer::cli {

using Json = nlohmann::ordered_json;

inline Json jsonText(const QString& text) {
    return text.toStdString();
}
// An empty text as null.
inline Json jsonTextOrNull(const QString& text) {
    return text.isEmpty() ? Json() : jsonText(text);
}
// A USB id as four hexadecimal digits, or null.
Json usbIdValue(const std::optional<quint16>& id);
// One value on one line, compact and ending in a line feed; bytes that are not UTF-8 (a
// device's or a file's) are replaced rather than refused.
inline QByteArray jsonLine(const Json& value) {
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace)) +
           '\n';
}

} // namespace programmer::cli

#include "settings_json.h"

#include "image/controls.h"
#include "image/json_text.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>

#include <string>
#include <variant>

namespace programmer::cli {

namespace {

// The value as it was written in the JSON text (compact), to quote in a message.
std::string written(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}

// The first key that the top-level object of `json` names twice; empty when none.
// QJsonDocument keeps only one of two equal keys, so a file that sets a control twice
// would pass silently with one of its values lost. `json` is known to be a valid object.
QString duplicatedKey(const QByteArray& json) {
    QSet<QString> seen;
    qsizetype at = json.indexOf('{') + 1;
    int depth = 0;
    bool expectKey = true;
    while (at < json.size()) {
        const char c = json.at(at);
        if (c == '"') {
            // The end of the string literal: the first quote not escaped by a backslash.
            qsizetype end = at + 1;
            while (json.at(end) != '"')
                end += json.at(end) == '\\' ? 2 : 1;
            if (depth == 0 && expectKey) {
                const QByteArray literal = '[' + json.mid(at, end - at + 1) + ']';
                const QString key = QJsonDocument::fromJson(literal).array().at(0).toString();
                if (seen.contains(key))
                    return key;
                seen.insert(key);
                expectKey = false;
            }
            at = end + 1;
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        else if (c == ',' && depth == 0)
            expectKey = true;
        ++at;
    }
    return {};
}

// Sets one control from its JSON value; returns an error message or an empty string.
QString assign(const image::ControlRef& control, const QJsonValue& value) {
    const std::string text = value.isString() ? value.toString().toStdString() : std::string();
    const std::string as = written(value);
    image::JsonEntry entry{image::JsonKind::Other, 0, text, as};
    if (value.isDouble())
        entry = {image::JsonKind::Number, value.toDouble(), text, as};
    else if (value.isString())
        entry = {image::JsonKind::String, 0, text, as};
    else if (value.isBool())
        entry = {image::JsonKind::Bool, value.toBool() ? 1.0 : 0.0, text, as};
    return QString::fromStdString(image::applyJsonEntry(control, entry));
}

} // namespace

QByteArray jsonValue(const image::ControlRef& control) {
    std::string out;
    image::appendJsonValue(out, control);
    return QByteArray::fromStdString(out);
}

QByteArray settingsToJson(const image::Settings& settings, bool compact) {
    image::Settings copy = settings; // the control table binds to a mutable value
    const std::vector<image::ControlRef> controls = image::controlsOf(copy);
    std::string out = "{";
    bool first = true;
    for (const image::ControlRef& control : controls) {
        if (!first)
            out += ',';
        first = false;
        if (!compact)
            out += "\n    ";
        image::appendJsonString(out, control.name);
        out += compact ? ":" : ": ";
        image::appendJsonValue(out, control);
    }
    out += compact ? "}\n" : "\n}\n";
    return QByteArray::fromStdString(out);
}

QString applySettingsJson(const QByteArray& json, image::Settings& settings) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return QString::fromStdString(
            image::invalidJsonMessage(parseError.offset, parseError.errorString().toStdString()));
    if (!document.isObject())
        return QString::fromStdString(image::notAnObjectMessage());

    image::Settings result = settings;
    const std::vector<image::ControlRef> controls = image::controlsOf(result);
    QHash<QString, const image::ControlRef*> byName;
    for (const image::ControlRef& control : controls)
        byName.insert(QString::fromStdString(control.name), &control);

    if (const QString key = duplicatedKey(json); !key.isEmpty())
        return QString::fromStdString(image::duplicateControlMessage(key.toStdString()));

    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const image::ControlRef* control = byName.value(it.key());
        if (!control)
            return QString::fromStdString(image::unknownControlMessage(it.key().toStdString()));
        if (QString error = assign(*control, it.value()); !error.isEmpty())
            return error;
    }
    settings = result;
    return {};
}

} // namespace programmer::cli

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

#include <cmath>
#include <string>
#include <variant>

namespace programmer::cli {

namespace {

// A quoted value or key is cut to this many characters, so that a message stays readable
// whatever the file holds.
constexpr qsizetype kQuoteLimit = 60;

QString clipped(const QString& text) {
    return text.size() <= kQuoteLimit ? text : text.left(kQuoteLimit) + QStringLiteral("…");
}

// The value as it was written in the JSON text, to quote in a message.
QString quoted(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return clipped(QString::fromUtf8(array.mid(1, array.size() - 2)));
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
    const QString name = QString::fromStdString(control.name);
    const auto wrongType = [&](const QString& expected) {
        return QStringLiteral("элемент %1: ожидается %2, а задано %3")
            .arg(name, expected, quoted(value));
    };
    if (auto* index = std::get_if<int*>(&control.value)) {
        const int count = static_cast<int>(control.items->size());
        const QString expected =
            QStringLiteral("номер пункта списка (целое число от 0 до %1)").arg(count - 1);
        if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble())
            return wrongType(expected);
        const double number = value.toDouble();
        if (number < 0 || number >= count)
            return QStringLiteral("элемент %1: номер пункта %2 вне списка (0..%3)")
                .arg(name, quoted(value))
                .arg(count - 1);
        **index = static_cast<int>(number);
    } else if (auto* text = std::get_if<std::string*>(&control.value)) {
        if (!value.isString())
            return wrongType(QStringLiteral("текст поля ввода (строка)"));
        const std::string typed = value.toString().toStdString();
        if (control.accepts && !control.accepts(typed))
            return QStringLiteral("элемент %1: поле не может содержать %2 "
                                  "(время пишется пятью знаками: \"07:30\", \" 7:05\")")
                .arg(name, quoted(value));
        **text = typed;
    } else if (auto* state = std::get_if<bool*>(&control.value)) {
        if (!value.isBool())
            return wrongType(QStringLiteral("состояние флажка (true или false)"));
        **state = value.toBool();
    }
    return {};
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
        return QStringLiteral("неверный JSON (позиция %1): %2")
            .arg(parseError.offset)
            .arg(parseError.errorString());
    if (!document.isObject())
        return QStringLiteral("ожидается JSON-объект вида {\"имя элемента\": значение}");

    image::Settings result = settings;
    const std::vector<image::ControlRef> controls = image::controlsOf(result);
    QHash<QString, const image::ControlRef*> byName;
    for (const image::ControlRef& control : controls)
        byName.insert(QString::fromStdString(control.name), &control);

    if (const QString key = duplicatedKey(json); !key.isEmpty())
        return QStringLiteral("элемент %1 задан дважды").arg(clipped(key));

    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const image::ControlRef* control = byName.value(it.key());
        if (!control)
            return QStringLiteral("неизвестный элемент формы: %1").arg(clipped(it.key()));
        if (QString error = assign(*control, it.value()); !error.isEmpty())
            return error;
    }
    settings = result;
    return {};
}

} // namespace programmer::cli

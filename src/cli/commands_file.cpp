// Commands on configurations without a device (encode, decode, dump, diff, check).

#include "commands.h"
#include "file_report.h"

#include "compare.h"
#include "sources.h"
#include "words_text.h"

#include "file/config_file.h"
#include "image/codec.h"
#include "image/describe.h"
#include "image/settings_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace programmer::cli {

// Bytes on stdout; a stdout that takes nothing (full, closed) is a failure of its own.
int printOut(Console& console, const QByteArray& bytes, int code) {
    if (!console.outBytes(bytes)) {
        console.error(words::text(words::kStdoutRefused));
        return kBadInput;
    }
    return code;
}

int encodeCommand(Invocation& call) {
    if (!call.isSet(QStringLiteral("output")))
        return call.usage(words::text(words::kEncodeWithoutOutput));
    image::Settings settings;
    if (const QString error = loadSettingsFile(call.args[0], settings); !error.isEmpty()) {
        call.console.error(error);
        return kBadInput;
    }
    if (!acceptHeldValues(call.console, call.args[0], settings, unheldOf(call)))
        return kBadInput;
    const auto saved =
        file::saveConfigFile(call.value(QStringLiteral("output")), image::encode(settings));
    return fileOk(call.console, saved) ? kSuccess : kBadInput;
}

int decodeCommand(Invocation& call) {
    image::Settings settings;
    if (call.isSet(QStringLiteral("onto"))) {
        const QString error = loadSettingsFile(call.value(QStringLiteral("onto")), settings);
        if (!error.isEmpty()) {
            call.console.error(error);
            return kBadInput;
        }
    }
    const file::FileResult<image::Image> loaded = file::loadConfigFile(call.args[0]);
    if (!fileOk(call.console, loaded))
        return kBadInput;
    image::decode(*loaded, settings);
    return printOut(call.console,
                    QByteArray::fromStdString(
                        image::settingsJson(settings, call.isSet(QStringLiteral("compact")))),
                    kSuccess);
}

int dumpCommand(Invocation& call) {
    // The dump shows what the device would hold; values that differ are named on stderr.
    const Source source = loadSource(call.console, call.args[0], call.session(), Unheld::AsForm);
    if (!source.image)
        return source.code;
    return printOut(call.console,
                    QByteArray::fromStdString(image::dumpText(decodedOnInitial(*source.image))),
                    kSuccess);
}

int diffCommand(Invocation& call) {
    // Both sides are compared as the device would hold them.
    const Source a = loadSource(call.console, call.args[0], call.session(), unheldOf(call));
    if (!a.image)
        return a.code;
    const Source b = loadSource(call.console, call.args[1], call.session(), unheldOf(call));
    if (!b.image)
        return b.code;
    const QList<SettingsDifference> differences = settingsDifferences(*a.image, *b.image);
    const int code = differences.isEmpty() ? kSuccess : kDifferences;
    // Settings that agree over images that do not: bytes that no setting reads.
    if (differences.isEmpty() && *a.image != *b.image) {
        int bytes = 0;
        for (std::size_t k = 0; k < image::kImageSize; ++k)
            bytes += (*a.image)[k] != (*b.image)[k];
        call.console.error(words::text(words::kOnlyUnusedBytesDiffer).arg(bytes));
    }
    if (call.isSet(QStringLiteral("json"))) {
        QByteArray out = "[";
        for (qsizetype i = 0; i < differences.size(); ++i) {
            const SettingsDifference& d = differences[i];
            QJsonObject head{{QStringLiteral("control"), d.control},
                             {QStringLiteral("page"), d.page},
                             {QStringLiteral("caption"), d.caption}};
            QByteArray object = QJsonDocument(head).toJson(QJsonDocument::Compact);
            object.chop(1); // the values go in as decode writes them
            object += ",\"a\":" + d.jsonA + ",\"b\":" + d.jsonB + "}";
            out += (i ? ",\n " : "\n ") + object;
        }
        out += differences.isEmpty() ? "]\n" : "\n]\n";
        return printOut(call.console, out, code);
    }
    QByteArray out;
    for (const SettingsDifference& d : differences)
        out += QStringLiteral("%1 (%2): %3 → %4\n").arg(d.control, d.caption, d.a, d.b).toUtf8();
    return printOut(call.console, out, code);
}

} // namespace programmer::cli

namespace programmer::cli {

// A settings file is judged as written; an image (a file or a device) holds only what the
// device holds, so only its enabled alarms' impossible times can be wrong.
int checkCommand(Invocation& call) {
    const QString name = call.args[0];
    QList<HeldIssue> issues;
    const bool settingsFile = isSettingsFile(name);
    if (settingsFile) {
        image::Settings settings;
        if (const QString error = loadSettingsFile(name, settings); !error.isEmpty()) {
            call.console.error(error);
            return kBadInput;
        }
        issues = settingsIssues(settings);
    } else {
        const Source source = loadSource(call.console, name, call.session());
        if (!source.image)
            return source.code;
        issues = imageIssues(*source.image);
    }
    const int code = issues.isEmpty() ? kSuccess : kDifferences;
    QByteArray out;
    if (call.isSet(QStringLiteral("json"))) {
        out = "[";
        for (qsizetype i = 0; i < issues.size(); ++i)
            out += (i ? ",\n " : "\n ") + issues[i].json;
        out += issues.isEmpty() ? "]\n" : "\n]\n";
    } else if (issues.isEmpty()) {
        out = (settingsFile ? words::text(words::kAllValuesHeld)
                            : words::text(words::kEveryAlarmTimePossible))
                  .toUtf8();
    } else {
        for (const HeldIssue& issue : issues)
            out += issue.line.toUtf8() + '\n';
    }
    return printOut(call.console, out, code);
}

} // namespace programmer::cli

#include "argument_checks.h"

#include "words_text.h"

#include "file/file_identity.h"
#include "file/native_path.h"
#include "link/ports.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace programmer::cli {
namespace {

// One file or port that a command names, and what the command does with it.
struct Named {
    QString role; // as the message names it: выходной файл, порт
    QString name; // as given
    QString path; // the file that the name opens
    bool output = false;
};

// What makes two names the same file: the identity of an existing file (through any link)
// or device, otherwise the absolute path with its folder resolved.
struct Identity {
    std::optional<file::FileIdentity> existing;
    QString path;
    bool operator==(const Identity& other) const {
        if (existing && other.existing)
            return existing->sameAs(*other.existing);
        return !existing && !other.existing && path == other.path;
    }
};

Identity identify(const QString& path) {
    Identity id;
    id.existing = file::identityOf(file::nativePath(path));
    if (id.existing)
        return id;
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    id.path =
        (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
    return id;
}

const QString kPortPrefix = QStringLiteral("port:");

QString portPathOf(const QString& port) {
    return link::portPath(link::portArgument(port));
}

int refuse(const Invocation& call, const QString& message) {
    call.console.error(message);
    return kBadInput;
}

// Everything the command names: its sources (files or ports), its ports, its outputs.
QList<Named> namedFiles(const Invocation& call, const QStringList& ports) {
    QList<Named> named;
    for (const QString& arg : call.args)
        if (!arg.startsWith(kPortPrefix))
            named.append({words::text(words::kRoleInputFile), arg, arg, false});
    if (call.isSet(QStringLiteral("onto")))
        named.append({words::text(words::kRoleSettingsFile), call.value(QStringLiteral("onto")),
                      call.value(QStringLiteral("onto")), false});
    // A port is read and written: it is an input no output may be.
    for (const QString& port : ports)
        named.append({words::text(words::kRolePort), port, portPathOf(port), false});
    if (call.isSet(QStringLiteral("output")))
        named.append({words::text(words::kRoleOutputFile), call.value(QStringLiteral("output")),
                      call.value(QStringLiteral("output")), true});
    if (call.isSet(QStringLiteral("log")))
        named.append({words::text(words::kRoleLog), call.value(QStringLiteral("log")),
                      call.value(QStringLiteral("log")), true});
    const QString trace = call.value(QStringLiteral("trace"));
    if (!trace.isEmpty())
        for (const QString& port : ports) {
            const QString file = traceFileFor(trace, port, ports);
            named.append({words::text(words::kRoleTraceFile), file, file, true});
        }
    return named;
}

int checkSameDevice(const Invocation& call, const QStringList& ports) {
    QList<Identity> ids;
    for (const QString& port : ports)
        ids.append(identify(portPathOf(port)));
    for (qsizetype i = 0; i < ports.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (ids[i] == ids[j])
                return refuse(call, words::text(words::kSameDeviceTwice).arg(ports[j], ports[i]));
    return kSuccess;
}

int checkOutputs(const Invocation& call, const QList<Named>& named) {
    QList<Identity> ids;
    for (const Named& file : named)
        ids.append(identify(file.path));
    for (qsizetype i = 0; i < named.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if ((named[i].output || named[j].output) && ids[i] == ids[j])
                return refuse(call,
                              words::text(words::kSameFileTwice)
                                  .arg(named[j].role, named[j].name, named[i].role, named[i].name));
    return kSuccess;
}

} // namespace

int checkArguments(const Invocation& call) {
    for (const QString& port : call.ports())
        if (port.isEmpty())
            return call.usage(words::text(words::kEmptyPortName));
    if (call.isSet(QStringLiteral("trace")) && call.value(QStringLiteral("trace")).isEmpty())
        return call.usage(words::text(words::kEmptyTraceName));
    if (call.isSet(QStringLiteral("records")) && call.value(QStringLiteral("records")).isEmpty())
        return call.usage(
            QStringLiteral("--records: %1").arg(words::text(words::kNoRecordsTarget)));
    // Who and which batch: names kept in every record, so nothing that a terminal or a table
    // would take for something else.
    for (const QString& option : {QStringLiteral("operator"), QStringLiteral("batch")}) {
        if (!call.isSet(option))
            continue;
        const QString name = call.value(option);
        if (name.trimmed().isEmpty())
            return call.usage(words::text(words::kEmptyName).arg(option));
        if (std::any_of(name.begin(), name.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; }))
            return call.usage(words::text(words::kControlCharactersInName).arg(option));
    }
    const QString output = call.value(QStringLiteral("output"));
    if (output.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
        return refuse(call, words::text(words::kImageIsNotJson).arg(output));
    const QStringList ports = commandPorts(call.args, call.ports());
    if (const int code = checkSameDevice(call, ports); code != kSuccess)
        return code;
    if (const int code = checkOutputs(call, namedFiles(call, ports)); code != kSuccess)
        return code;
    const QString trace = call.value(QStringLiteral("trace"));
    if (!trace.isEmpty() && ports.size() > 1)
        for (const QString& port : ports)
            call.console.error(
                words::text(words::kTraceFileOfPort).arg(port, traceFileFor(trace, port, ports)));
    return kSuccess;
}

} // namespace programmer::cli

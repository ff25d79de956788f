/*
 * Puts a filter in front of Qt's message handler for an object's lifetime; the previous handler
 * waits in g_passOn and is restored by the destructor.
 */
#include "startup/quiet_start.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace programmer::startup {
namespace {

QtMessageHandler g_passOn = nullptr;

void withoutRuntimeFolderNotes(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
    // Type and prefix must both match: a critical message with this prefix still passes.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (g_passOn)
        g_passOn(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

RuntimeFolderNotesDropped::RuntimeFolderNotesDropped() {
    g_passOn = qInstallMessageHandler(withoutRuntimeFolderNotes);
}

RuntimeFolderNotesDropped::~RuntimeFolderNotesDropped() {
    qInstallMessageHandler(g_passOn);
}

} // namespace programmer::startup

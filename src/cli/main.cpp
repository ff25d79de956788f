// programmer-cli: the device's configuration from the command line. See `--help`.

#include "cli.h"
#include "interrupt.h"
#include "process.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QtMessageHandler g_passOn = nullptr;

// While the platform starts, Qt looks into the user's runtime folder (for a sandbox's marker
// file) and, where XDG_RUNTIME_DIR is not set (as root, from a service), says so in English
// on stderr about a folder that the tool never uses. Those notes are dropped; every other
// message goes on as before.
void withoutRuntimeFolderNotes(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (g_passOn)
        g_passOn(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The sheet command draws text, which needs the fonts of a QGuiApplication; it shows no
// window, so it runs on the offscreen platform, display or not.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "sheet") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            g_passOn = qInstallMessageHandler(withoutRuntimeFolderNotes);
            auto application = std::make_unique<QGuiApplication>(argc, argv);
            qInstallMessageHandler(g_passOn);
            return application;
        }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    programmer::cli::prepareProcess();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("programmer-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROGRAMMER_VERSION));
    // Ctrl-C, SIGTERM and SIGHUP stop the running exchanges at the next byte; the command
    // then closes its traces, writes no output it had not finished and says what was done.
    programmer::cli::interrupt::install();
    programmer::cli::Environment env = programmer::cli::Environment::standard();
    const int code = programmer::cli::runCli(QCoreApplication::arguments(), env);
    // An interrupted command ends with 128 + the signal, as a shell expects, even one that
    // had nothing left to stop; a command that answers signals itself keeps its own status.
    namespace interrupt = programmer::cli::interrupt;
    return interrupt::firstSignal() != 0 && !interrupt::commandStatusKept()
               ? interrupt::exitStatus()
               : code;
}

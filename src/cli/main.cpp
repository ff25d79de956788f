// programmer-cli: the device's configuration from the command line. See `--help`.

#include "cli.h"
#include "interrupt.h"
#include "process.h"

#include "startup/quiet_start.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace {

// The sheet command and records --chart draw text, which needs the fonts of a
// QGuiApplication; they show no window, so they run on the offscreen platform, display or not.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "sheet") == 0 || std::strcmp(argv[i], "--chart") == 0 ||
            std::strncmp(argv[i], "--chart=", 8) == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return programmer::startup::startApplication<QGuiApplication>(argc, argv);
        }
    return programmer::startup::startApplication<QCoreApplication>(argc, argv);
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

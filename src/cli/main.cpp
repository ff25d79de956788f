// programmer-cli: the device's configuration from the command line. See `--help`.

#include "cli.h"
#include "interrupt.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// A standard stream that was closed when the tool started is held on a read-only
// descriptor: the next file the tool opens must not land on it (a JSON meant for stdout
// would go into that file), and a write to it then fails as it should.
void holdClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// The sheet command draws text, which needs the fonts of a QGuiApplication; it shows no
// window, so it runs on the offscreen platform, display or not.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "sheet") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    holdClosedStandardStreams();
    // A closed pipe on stdout is reported like any other failed write, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // A file size limit is reported like a full disk (the save fails, the old file stays),
    // not a silent death by SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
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

#include "process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace programmer::cli {
namespace {

// A standard stream that was closed when the tool started is held on a read-only
// descriptor: the next file the tool opens must not land on it (a JSON meant for stdout
// would go into that file), and a write to it then fails as it should.
void holdClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

void prepareProcess() {
    holdClosedStandardStreams();
    // A closed pipe on stdout is reported like any other failed write, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // A file size limit is reported like a full disk (the save fails, the old file stays),
    // not a silent death by SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool stderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool stdoutIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

int stderrColumns() {
    winsize size{};
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? int(size.ws_col) : 0;
}

void enableTerminalEscapes() {}

} // namespace programmer::cli

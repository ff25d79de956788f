// Modem lines for a pseudo-terminal that Wine uses as a COM port. Wine asks the port's
// device for its modem lines; a pseudo-terminal has none and refuses, and Wine then ends
// every overlapped WaitCommEvent at once. Preloaded into Wine (LD_PRELOAD), this library
// answers the modem-line calls that a terminal refuses: every line up, every change
// accepted. Every other call, and every call the device answers itself, is the real one.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <unistd.h>

int ioctl(int fd, unsigned long request, ...) {
    static int (*real)(int, unsigned long, ...);
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (!real)
        real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    const int result = real(fd, request, argument);
    const int refusal = errno;
    const int modemLines =
        request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC;
    if (result == 0 || !modemLines || !isatty(fd)) {
        errno = refusal;
        return result;
    }
    if (request == TIOCMGET)
        *(int*)argument = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR | TIOCM_CD;
    return 0;
}

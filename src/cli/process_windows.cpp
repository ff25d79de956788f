#include "process.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <io.h>

// Older headers leave the console's escape code mode out.
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace programmer::cli {
namespace {

UINT g_consoleCodePage = 0;

void restoreConsoleCodePage() {
    ::SetConsoleOutputCP(g_consoleCodePage);
}

} // namespace

// The tool writes UTF-8; a console shows it as such only in code page 65001, which it gets
// back as it was when the tool ends. A closed standard stream fails its writes as it is.
void prepareProcess() {
    g_consoleCodePage = ::GetConsoleOutputCP();
    if (g_consoleCodePage != 0 && g_consoleCodePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
        std::atexit(&restoreConsoleCodePage);
}

bool stderrIsTerminal() {
    return ::_isatty(::_fileno(stderr)) != 0;
}

bool stdoutIsTerminal() {
    return ::_isatty(::_fileno(stdout)) != 0;
}

int stderrColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info))
        return 0;
    return int(info.srWindow.Right - info.srWindow.Left + 1);
}

void enableTerminalEscapes() {
    const DWORD streams[] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (const DWORD stream : streams) {
        const HANDLE handle = ::GetStdHandle(stream);
        DWORD mode = 0;
        if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode))
            ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

} // namespace programmer::cli

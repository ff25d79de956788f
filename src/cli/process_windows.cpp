#include "process.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <io.h>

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

} // namespace programmer::cli

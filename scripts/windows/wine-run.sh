#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, finding the Qt and mingw runtime
# libraries where the build took them from. CTest runs the Windows suites through it.
# The Wine prefix is build-windows/wine unless WINEPREFIX names another.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
qt=$("$root/scripts/windows/build-qt.sh" --print-prefix)
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
runtime=$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)
export WINEPATH="$qt/bin;${runtime%/*};/usr/x86_64-w64-mingw32/lib"
export QT_PLUGIN_PATH=$qt/plugins
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
fi
exec wine "$@"

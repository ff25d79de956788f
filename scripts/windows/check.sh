#!/usr/bin/env bash
# Tests the Windows programs under Wine:
#  - the suites cross-built with them (the codec, the file layer), through CTest;
#  - programmer-cli.exe against the Linux device emulator, through a COM port that Wine
#    maps to the emulator's pseudo-terminal: probe, clock, read, write, verify, a silent
#    device given up in time, a save onto a device name refused;
#  - programmer.exe: --version, and a picture of every page under Xvfb;
#  - the installer, silent: the installed programs run, the uninstaller removes them.
#
#   scripts/windows/check.sh [LINUX_BUILD]
# LINUX_BUILD (default build-asan) is a Linux build folder of this tree that holds the
# device emulator; it is built there when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
linux_build=${1:-build-asan}
[ -f "$linux_build/build.ninja" ] ||
    cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$linux_build" -j2 --target device-emulator
emulator=$root/$linux_build/tools/device_emulator/device-emulator

scripts/windows/build.sh
scripts/windows/package.sh >/dev/null
version=$(sed -n 's/^project(Programmer VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

export WINEPREFIX=$root/build-windows/wine
work=$(mktemp -d)
emulator_pid=
cleanup() {
    # The Wine server goes before the pseudo-terminal it holds open.
    wineserver -k 2>/dev/null || true
    [ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "check-windows: $*" >&2
    failures=$((failures + 1))
}
wine_run() { scripts/windows/wine-run.sh "$@"; }
windows_path() { winepath -w "$1" 2>/dev/null; }

echo "== Suites under Wine =="
wine_run cmd /c exit 0 >/dev/null 2>&1 || true # makes the prefix once, before CTest runs in parallel
# Wine now and then ends a program before it has started (no output at all, seen once in a
# fresh prefix): the suites that failed run once more, alone, and only a second failure counts.
if ! (cd build-windows && ctest -j2 --output-on-failure); then
    echo "check-windows: the failed suites once more, alone"
    (cd build-windows && ctest --rerun-failed --output-on-failure) ||
        fail "a suite failed under Wine"
fi

echo "== programmer-cli.exe against the emulator through COM5 =="
cli=build-windows/src/cli/programmer-cli.exe
# COM5 is a link that each emulator's pseudo-terminal is put behind in turn.
port_link=$root/build-windows/com5
wine_run reg add 'HKLM\Software\Wine\Ports' /v COM5 /d "$port_link" /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true

start_emulator() {
    stop_emulator
    "$emulator" "$@" >"$work/emulator.out" 2>"$work/emulator.err" &
    emulator_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/emulator.out" ] && break
        sleep 0.05
    done
    ln -sfn "$(head -n1 "$work/emulator.out")" "$port_link"
}
stop_emulator() {
    if [ -n "$emulator_pid" ]; then
        wineserver -k 2>/dev/null || true
        kill "$emulator_pid" 2>/dev/null || true
        wait "$emulator_pid" 2>/dev/null || true
        emulator_pid=
    fi
}
# cli EXPECTED_STATUS ARGS...: runs programmer-cli.exe and checks its exit status; its
# output is in $work/out and $work/err.
cli() {
    local expected=$1 status=0
    shift
    wine_run "$cli" "$@" >"$work/out" 2>"$work/err" || status=$?
    # A program that Wine ended before it started (no output at all, as above) runs again.
    if [ "$status" != "$expected" ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ]; then
        status=0
        wine_run "$cli" "$@" >"$work/out" 2>"$work/err" || status=$?
    fi
    if [ "$status" != "$expected" ]; then
        fail "programmer-cli.exe $* exited with $status, not $expected: $(cat "$work/err")"
        return 1
    fi
}

cli 0 --version && grep -q "$version" "$work/out" || fail "programmer-cli.exe --version"
echo '{}' >"$work/settings.json"
cli 0 encode "$(windows_path "$work/settings.json")" -o "$(windows_path "$work/source.cff")"

start_emulator --dump "$work/device.cff"
cli 0 probe --port COM5 || true
cli 0 write "$(windows_path "$work/source.cff")" --port COM5 --verify --quiet || true
cmp -s "$work/source.cff" "$work/device.cff" || fail "the device does not hold the file written"
cli 0 read --port COM5 -o "$(windows_path "$work/read.cff")" --quiet || true
cmp -s "$work/source.cff" "$work/read.cff" || fail "the file read differs from the device"
cli 0 verify "$(windows_path "$work/source.cff")" --port COM5 || true
cli 0 clock set --port COM5 --time "2026-12-17 10:20:30" || true
cli 0 clock get --port COM5 --json || true
grep -q '"hour":10,"minute":20' "$work/out" || fail "clock get after a set: $(cat "$work/out")"

start_emulator --silent
started=$SECONDS
cli 3 probe --port COM5 || true
[ $((SECONDS - started)) -le 10 ] || fail "a silent device took $((SECONDS - started)) s to give up"
stop_emulator

cli 2 encode "$(windows_path "$work/settings.json")" -o NUL || true
cli 2 encode "$(windows_path "$work/settings.json")" -o "$(windows_path "$work")\\con.cff" || true
[ -e "$work/con.cff" ] && fail "a file named con.cff was written"

echo "== programmer.exe =="
gui=build-windows/src/app/programmer.exe
wine_run "$gui" --version >"$work/version" 2>&1 || true
grep -q "$version" "$work/version" || fail "programmer.exe --version: $(cat "$work/version")"
mkdir -p build-windows/screenshots
rm -f build-windows/screenshots/*.png
xvfb-run -a -s '-screen 0 1280x1024x24' \
    scripts/windows/wine-run.sh "$gui" --screenshot "$(windows_path "$root/build-windows/screenshots")" ||
    fail "programmer.exe --screenshot"
pngs=$(find build-windows/screenshots -name '*.png' | wc -l)
echo "$pngs pictures in build-windows/screenshots"
[ "$pngs" -ge 10 ] || fail "programmer.exe --screenshot wrote $pngs pictures"

echo "== Installer =="
setup=build-windows/programmer-$version-windows-x64-setup.exe
installed="$WINEPREFIX/drive_c/Program Files/Программатор"
menu_entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Программатор.lnk"
xvfb-run -a scripts/windows/wine-run.sh "$setup" /S || fail "the installer failed"
wineserver -w
[ -f "$installed/programmer-cli.exe" ] || fail "the installer did not install programmer-cli.exe"
[ -f "$menu_entry" ] || fail "no Start-menu entry"
installed_version=$(wine_run "$installed/programmer-cli.exe" --version 2>&1 || true)
[[ $installed_version == *"$version"* ]] || fail "installed programmer-cli.exe --version: $installed_version"
wine_run "$installed/uninstall.exe" /S || true
wineserver -w
[ -e "$installed" ] && fail "the uninstaller left $(find "$installed" | head -n3)"
[ -e "$menu_entry" ] && fail "the uninstaller left the Start-menu entry"

ls -l build-windows/*.zip build-windows/*-setup.exe | awk '{printf "%6.1f MB  %s\n", $5 / 1048576, $9}'
if [ "$failures" -gt 0 ]; then
    echo "check-windows: $failures check(s) failed" >&2
    exit 1
fi
echo "check-windows: all checks passed"

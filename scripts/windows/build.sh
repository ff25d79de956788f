#!/usr/bin/env bash
# Cross-builds programmer.exe and programmer-cli.exe (and the suites that run under Wine)
# into build-windows/, against the Windows Qt that build-qt.sh keeps in its cache.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/windows/build-qt.sh
qt=$(scripts/windows/build-qt.sh --print-prefix)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/windows/wine-run.sh" \
    "${launcher[@]}" "$@" >/dev/null
cmake --build build-windows -j2

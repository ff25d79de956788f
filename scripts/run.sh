#!/usr/bin/env bash
# Builds a release build and starts the program. Without a display it writes a PNG of each
# page into ./screenshots instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j2 --target programmer
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: writing a screenshot of each page into $(pwd)/screenshots instead."
    exec build-release/src/app/programmer --screenshot screenshots "$@"
fi
exec build-release/src/app/programmer "$@"

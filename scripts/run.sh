#!/usr/bin/env bash
# Builds a release build of the programs the README uses (the window, programmer-cli and the
# device emulator) and starts the window. Without a display it writes a PNG of each page into
# ./screenshots instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-release.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: writing a screenshot of each page into $(pwd)/screenshots instead."
    exec build-release/src/app/programmer --screenshot screenshots "$@"
fi
exec build-release/src/app/programmer "$@"

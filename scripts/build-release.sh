#!/usr/bin/env bash
# Builds a release build of the programs the README uses: the window, programmer-cli and the
# device emulator, in build-release/.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
scripts/ensure-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j2 --target programmer programmer-cli device-emulator

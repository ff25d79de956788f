#!/usr/bin/env bash
# Builds the page and checks it: the WebAssembly core against the native one in Node (the
# same image for random forms, the same form for random images), then the page in headless
# Chromium, then the page's serial link against the device emulator through a WebSocket
# relay, on a quiet and on a busy computer. Installs Debian's emscripten and chromium when
# they are missing.
# Usage: scripts/web/check.sh [NATIVE-BUILD] [SCREENSHOT.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}
screenshot=${2:-}

missing=()
command -v em++ >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || missing+=(chromium)
if ((${#missing[@]})); then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

scripts/web/build.sh "$native"
helper=$native/web/web-core-native
node web/tests/core_check.mjs build-web/site "$helper" 300
node web/tests/page_check.mjs build-web/site "$helper" $screenshot
node web/tests/link_check.mjs build-web/site "$helper" "$native/tools/device_emulator/device-emulator"
# The page's link once more on a busy computer (two spinning processes per core): the same
# outcomes, only later.
echo "The page's link on a busy computer:"
scripts/busy.sh node web/tests/link_check.mjs build-web/site "$helper" \
    "$native/tools/device_emulator/device-emulator"

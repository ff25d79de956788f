#!/usr/bin/env bash
# Builds the page into build-web/site/, a static folder that any web server can serve:
# the core compiled to WebAssembly, the layout exported by the window, the page's files, the
# icon, and the service worker with the list of the site's files.
# Usage: scripts/web/build.sh [NATIVE-BUILD]   (the native build that holds the window,
# default `build`, configured as a release build when there is none; its programmer and
# web-core-native, and the device emulator the link check talks to, are brought up to date,
# so that the layout is the window's as it stands)
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}
site=build-web/site

if ! command -v em++ >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends emscripten
fi
if [[ ! -f $native/CMakeCache.txt ]]; then
    # No native build yet: a release build of the two programs the site needs.
    scripts/ensure-deps.sh
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$native" -j2 --target programmer web-core-native device-emulator

mkdir -p "$site"
scripts/web/build-core.sh "$site" build-web/wasm
cp web/site/index.html web/site/app.js web/site/serial.js web/site/style.css web/site/manifest.webmanifest "$site/"
cp packaging/ru.programmator.Programmer.svg "$site/icon.svg"

# The window writes its own layout; the sanitizer build's leak check has nothing to say here.
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$native/src/app/programmer" --export-layout "$site/layout.json"

# The service worker caches exactly these files, under a version that changes with them.
files=(./ index.html app.js serial.js style.css core.js core.wasm layout.json manifest.webmanifest icon.svg)
version=$(cd "$site" && cat "${files[@]:1}" | sha256sum | cut -c1-16)
list=$(printf '"%s",' "${files[@]}")
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[${list%,}]|" web/site/sw.js >"$site/sw.js"
echo "site: $site, $(du -sb "$site" | cut -f1) bytes, $(cd "$site" && tar -cf - . | gzip -9 | wc -c) gzipped"

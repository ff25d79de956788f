#!/usr/bin/env bash
# Compiles the page's core to WebAssembly with Debian's emscripten, from the project's own
# CMake targets (the Qt-free layers and web/core): OUT/core.js and OUT/core.wasm.
# Usage: scripts/web/build-core.sh OUT BUILD   (BUILD: the emscripten build folder)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:?OUT folder}
build=${2:?BUILD folder}
mkdir -p "$out"
# Debian's emscripten runs its JavaScript tools with the machine's Node, which looks for
# Debian's node modules (acorn) only when told.
export NODE_PATH=/usr/share/nodejs

if [[ ! -f $build/CMakeCache.txt ]]; then
    emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j2 --target core
cp "$build/web/core.js" "$build/web/core.wasm" "$out/"
echo "core: $(stat -c %s "$out/core.wasm") bytes of wasm, $(stat -c %s "$out/core.js") of glue"

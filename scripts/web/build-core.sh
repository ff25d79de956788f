#!/usr/bin/env bash
# Compiles the page's core (the image layer, the file messages and the form interface of
# web/core) to WebAssembly with Debian's emscripten: OUT/core.js and OUT/core.wasm.
# Objects are kept in OBJ and rebuilt only when their source or a header is newer.
# Usage: scripts/web/build-core.sh OUT OBJ
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:?OUT folder}
obj=${2:?OBJ folder}
mkdir -p "$out" "$obj"
# Debian's emscripten runs its JavaScript tools with the machine's Node, which looks for
# Debian's node modules (acorn) only when told.
export NODE_PATH=/usr/share/nodejs

sources=(src/image/*.cpp src/image/pages/*.cpp src/file/file_messages.cpp web/core/form_api.cpp)
flags=(-std=c++20 -O2 -Isrc -Wall -Wextra)
newest_header=$(find src/image src/file web/core -name '*.h' -printf '%T@\n' | sort -n | tail -1)

export flags_string="${flags[*]}"

objects=()
jobs=()
for source in "${sources[@]}"; do
    object="$obj/$(echo "$source" | tr / _).o"
    objects+=("$object")
    if [[ ! -f $object || $source -nt $object ]] ||
        awk -v h="$newest_header" -v o="$(stat -c %Y "$object")" 'BEGIN { exit !(h > o) }'; then
        jobs+=("$source" "$object")
    fi
done
if ((${#jobs[@]})); then
    printf '%s\0' "${jobs[@]}" |
        xargs -0 -n 2 -P 2 bash -c 'em++ ${flags_string} -c "$0" -o "$1" && echo "em++ $0"'
fi

exports=$(grep -o 'form_[a-z_]*(' web/core/form_api.h | tr -d '(' | sort -u |
    sed 's/^/_/' | paste -sd, -)
em++ -O2 "${objects[@]}" -o "$out/core.js" \
    -sMODULARIZE=1 -sEXPORT_NAME=createFormCore -sENVIRONMENT=web,worker,node \
    -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1 \
    "-sEXPORTED_FUNCTIONS=[$exports]" \
    "-sEXPORTED_RUNTIME_METHODS=[cwrap,UTF8ToString,HEAPU8]"
echo "core: $(stat -c %s "$out/core.wasm") bytes of wasm, $(stat -c %s "$out/core.js") of glue"

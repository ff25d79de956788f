#!/usr/bin/env bash
# Compiles the page's core (the image layer, the file messages, the link and the form and
# link interfaces of web/core) to WebAssembly with Debian's emscripten: OUT/core.js and OUT/core.wasm.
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

sources=(src/image/*.cpp src/image/pages/*.cpp src/file/file_messages.cpp src/link/link.cpp
    src/link/device.cpp src/panel/*.cpp web/core/form_api.cpp web/core/link_api.cpp web/core/web_serial_port.cpp)
# The link reports its failures as C++ exceptions, which emscripten leaves out unless asked.
flags=(-std=c++20 -O2 -Isrc -Wall -Wextra -fexceptions)
newest_header=$(find src/image src/file src/link src/panel web/core -name '*.h' -printf '%T@\n' | sort -n | tail -1)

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

exports=$(grep -oh '\(form\|link\)_[a-z_]*(' web/core/form_api.h web/core/link_api.h |
    tr -d '(' | sort -u | sed 's/^/_/' | paste -sd, -)
# Asyncify lets the link's blocking waits suspend the module until the browser's serial port
# answers; the link's calls go through std::function, hence the deeper stack to save.
em++ -O2 -fexceptions "${objects[@]}" -o "$out/core.js" \
    -sMODULARIZE=1 -sEXPORT_NAME=createFormCore -sENVIRONMENT=web,worker,node \
    -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1 -sDISABLE_EXCEPTION_CATCHING=0 \
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 \
    "-sEXPORTED_FUNCTIONS=[$exports]" \
    "-sEXPORTED_RUNTIME_METHODS=[cwrap,ccall,UTF8ToString,HEAPU8]"
echo "core: $(stat -c %s "$out/core.wasm") bytes of wasm, $(stat -c %s "$out/core.js") of glue"

#!/usr/bin/env bash
# Builds everything and runs every test through CTest, then again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, then gives each fuzz target a short run
# so that they keep building and working (the long runs are made by hand). Then builds the
# Debian package and checks it unpacked, and runs every command the README shows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
    cmake --build "$dir" -j2
    (cd "$dir" && ctest --output-on-failure)
}

run_suite build-test
echo "== Sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer) =="
run_suite build-asan -DPROGRAMMER_SANITIZE=ON

echo "== Fuzz targets, short run =="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DPROGRAMMER_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2
for target in fuzz_codec fuzz_number; do
    mkdir -p "build-fuzz/corpus/$target"
    log="build-fuzz/$target.log"
    if ! "build-fuzz/fuzz/$target" -max_total_time=15 "build-fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$target found a failure"
        exit 1
    fi
    echo "$target: $(grep -E '^Done' "$log")"
done

echo "== Debian package, checked from an unpacked root =="
scripts/check-package.sh

echo "== Every command of the README =="
scripts/check-readme.sh

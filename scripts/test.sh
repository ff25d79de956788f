#!/usr/bin/env bash
# Builds everything and runs every test through CTest, then again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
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

#!/usr/bin/env bash
# Builds everything and runs every test: all suites through CTest in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (the device suites a second time beside
# two spinning processes per core), a short run of each fuzz target (the long
# runs are made by hand), the Debian package built from the release build and checked
# unpacked, every command the README shows, and the Windows programs: cross-built, packaged
# and tested under Wine. At the end it prints how long each step took.
#
# Each configuration is compiled once: the sanitizer build serves every suite, and one
# release build (with the package's flags) serves the package and the README's commands.
# ccache (installed with the rest) keeps what was compiled between runs, whatever the clone.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
timings=()
report() {
    echo "== Time per step =="
    printf '%s\n' "${timings[@]}"
    printf '%-52s %5d s\n' "total" $((SECONDS - started))
}
trap report EXIT
# step NAME COMMAND...: runs the command under a heading and keeps its time.
step() {
    local name=$1 t0=$SECONDS
    shift
    echo "== $name =="
    "$@"
    timings+=("$(printf '%-52s %5d s' "$name" $((SECONDS - t0)))")
}

# The compiler launcher, once the packages are installed (ccache is one of them).
launcher=()
find_launcher() {
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    return 0
}
# A clone in another folder finds what an earlier one compiled: paths are hashed relative to
# the clone, the compiler's working folder is left out, and the precompiled headers of the
# suites are taken as they are.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# Clang compiles the suites in about 60 % of GCC's time and lld links them in a fraction of
# ld's; line tables are all the sanitizers' reports need of the debug information. The
# release build, which makes the package, stays with Debian's GCC.
sanitizer_build() {
    CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DPROGRAMMER_SANITIZE=ON -DPROGRAMMER_LLD=ON \
        "${launcher[@]}" >/dev/null
    cmake --build build-asan -j2
}

sanitizer_tests() {
    (cd build-asan && ctest -j2 --output-on-failure)
}

# The suites that talk to a device (the emulator on a pseudo-terminal, the line faults among
# them) once more on a busy computer, with the same expected outcomes: a busy computer
# changes how long a command takes, never its answer.
busy_device_tests() {
    (cd build-asan && ../scripts/busy.sh ctest -L device -j2 --output-on-failure)
}

# Each fuzz target runs 15 s, both at once.
fuzz() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPROGRAMMER_FUZZ=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
    cmake --build build-fuzz -j2
    local target pids=() failed=0
    for target in fuzz_codec fuzz_number; do
        mkdir -p "build-fuzz/corpus/$target"
        "build-fuzz/fuzz/$target" -max_total_time=15 "build-fuzz/corpus/$target" \
            >"build-fuzz/$target.log" 2>&1 &
        pids+=($!)
    done
    for target in fuzz_codec fuzz_number; do
        if ! wait "${pids[0]}"; then
            tail -n 40 "build-fuzz/$target.log"
            echo "$target found a failure"
            failed=1
        else
            echo "$target: $(grep -E '^Done' "build-fuzz/$target.log")"
        fi
        pids=("${pids[@]:1}")
    done
    return "$failed"
}

step "Debian packages" scripts/ensure-deps.sh
find_launcher
step "Sanitizer build (programs, tests)" sanitizer_build
step "All suites under the sanitizers (ctest -j2)" sanitizer_tests
step "Device suites on a busy computer (2 spinners a core)" busy_device_tests
step "Fuzz targets: build, 15 s each" fuzz
step "Release build, Debian package, package check" scripts/check-package.sh
step "Every command of the README" scripts/check-readme.sh
step "Browser: build and checks" scripts/web/check.sh build-asan
step "Windows: Qt for Windows (once; then from its cache)" scripts/windows/build-qt.sh
step "Windows: build, package, checks under Wine" scripts/windows/check.sh build-asan

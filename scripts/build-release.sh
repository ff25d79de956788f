#!/usr/bin/env bash
# Builds the release build in build-release/: the window, programmer-cli and the device
# emulator, with Debian's hardening flags and without the tests. The Debian package
# (scripts/package.sh) is made from this same build, so the programs the README's steps run
# are the ones the package holds, and they are compiled once.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
scripts/ensure-deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Debian's flags without -g: the package strips the programs anyway, and debug information
# is a good part of an optimised build's compile time.
cxxflags=$(dpkg-buildflags --get CXXFLAGS | sed -E 's/(^| )-g( |$)/ /')
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$cxxflags $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-release -j2

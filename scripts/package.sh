#!/usr/bin/env bash
# Builds the Debian package: a Release build without tests, with Debian's hardening flags,
# then CPack. The package ends up as build-package/programmer_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
scripts/ensure-deps.sh
umask 022

dir=build-package
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" -j2
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/*.deb

#!/usr/bin/env bash
# Builds the Debian package from the release build (scripts/build-release.sh: Release, no
# tests, Debian's hardening flags) with CPack. The package ends up as
# build-package/programmer_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
umask 022
scripts/build-release.sh
rm -rf build-package
(cd build-release && cpack -G DEB -B "$PWD/../build-package" >/dev/null)
rm -rf build-package/_CPack_Packages
ls build-package/*.deb

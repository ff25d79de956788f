#!/usr/bin/env bash
# Installs the Debian packages the Windows build, its package and its tests need, when any is
# missing, beside those of the Linux build (which builds the device emulator the tests talk
# to): the mingw-w64 cross compiler, Wine to run the programs and tests, NSIS for the
# installer, zip for the portable folder; the host Qt's tools (moc, rcc, uic) serve too.
set -euo pipefail
exec "$(dirname "$0")/../ensure-deps.sh" g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine \
    fonts-wine nsis zip unzip qt6-base-dev-tools xz-utils

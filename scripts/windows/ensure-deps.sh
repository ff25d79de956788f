#!/usr/bin/env bash
# Installs the Debian packages the Windows build, its package and its tests need, when any is
# missing: the mingw-w64 cross compiler, Wine to run the programs and tests, NSIS for the
# installer, the host Qt tools (moc, rcc, uic) of the same version as the Windows Qt.
set -euo pipefail
packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine fonts-wine nsis zip unzip
          xvfb xauth dpkg-dev cmake ninja-build qt6-base-dev qt6-base-dev-tools
          qt6-translations-l10n xz-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

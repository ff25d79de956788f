#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the package need, when any is missing
# (nlohmann-json reads and writes JSON, help2man makes a manual page, dpkg-dev finds the
# package's dependencies, ccache keeps what was compiled between test runs, bash-completion
# tries the completion, the rest checks it),
# and any further packages named as arguments.
set -euo pipefail
packages=(build-essential cmake ninja-build qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev
          fonts-dejavu-core fonts-liberation2 xvfb xauth x11-utils clang lld libclang-rt-14-dev
          qt6-translations-l10n help2man dpkg-dev file desktop-file-utils appstream
          shared-mime-info libxml2-utils man-db poppler-utils ccache
          libqt6sql6-sqlite libqt6sql6-psql postgresql nlohmann-json3-dev bash-completion "$@")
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

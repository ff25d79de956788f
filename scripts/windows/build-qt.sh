#!/usr/bin/env bash
# Cross-builds the Qt modules the Windows programs need (Core, Gui, Widgets, Print Support,
# Test) from Debian's own qt6-base source package, with the mingw-w64 toolchain and the host
# Qt's tools of the same version, and installs them into a cache folder outside the work tree.
# Returns at once when that folder is already complete for this script's configuration.
#
#   scripts/windows/build-qt.sh        prints nothing but progress; the prefix is
#   scripts/windows/build-qt.sh --print-prefix     ...printed alone, for other scripts
#
# Only Debian's archive is contacted. The build folder (about 1.2 GB) is removed afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
qt_version=6.4.2
cache=${PROGRAMMER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/programmer}
prefix=$cache/qt-mingw-$qt_version
toolchain=$root/cmake/windows/mingw-w64-x86_64.cmake

# Everything that decides what is built; a change makes the cache stale. (The toolchain
# file's search paths do not change Qt's binaries.)
features=(
    -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_printsupport=ON -DFEATURE_testlib=ON
    # Debian's tarball drops src/3rdparty/wintab, which tablet events need.
    -DFEATURE_tabletevent=OFF
    # Without Direct2D, DirectWrite 3 leaves qwindows.dll with an undefined font database.
    -DFEATURE_directwrite3=OFF
    # No OpenGL: "no" switches off its dynamic loading too, which the Windows platform
    # plugin would otherwise still compile in without the OpenGL classes it needs.
    -DINPUT_opengl=no -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
    -DFEATURE_network=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF -DFEATURE_freetype=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_pkg_config=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
)
stamp_text="qt $qt_version; ${features[*]}"

if [ "${1:-}" = --print-prefix ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ] && [ "$(cat "$prefix/.complete")" = "$stamp_text" ]; then
    echo "Qt $qt_version for Windows is ready in $prefix"
    exit 0
fi

"$root/scripts/windows/ensure-deps.sh"
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case $host_qt in
    "$qt_version"*) ;;
    *) echo "The host Qt is $host_qt; its tools must be $qt_version." >&2; exit 1 ;;
esac

# The build folder stays after a failure, so that a second run resumes where the first
# stopped; it is removed once Qt is installed.
work=$cache/qt-mingw-build
rm -rf "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/sources"

# Debian's source package through a private apt configuration: the system's lists stay as
# they are.
source_dir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
if [ -z "$source_dir" ]; then
    cat >"$work/apt/sources/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::State::Lists=$work/apt/lists"
                 -o "Dir::Etc::SourceParts=$work/apt/sources" -o Debug::NoLocking=1)
    apt-get "${apt_options[@]}" update -qq
    (cd "$work" && apt-get "${apt_options[@]}" source -qq qt6-base >/dev/null)
    source_dir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    [ -n "$source_dir" ] || { echo "qt6-base source was not unpacked" >&2; exit 1; }
fi

cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${features[@]}" >"$work/configure.log" 2>&1 \
    || { tail -n 60 "$work/configure.log"; exit 1; }
cmake --build "$work/build" --parallel "$(nproc)"
cmake --install "$work/build" >/dev/null
echo "$stamp_text" >"$prefix/.complete"
rm -rf "$work"
echo "Qt $qt_version for Windows installed in $prefix"

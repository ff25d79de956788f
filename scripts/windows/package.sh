#!/usr/bin/env bash
# Makes the Windows packages into build-windows/: a portable ZIP that runs from any folder
# (a USB stick) and an installer made with NSIS. Builds first when needed.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build-windows/build.ninja ] || scripts/windows/build.sh
cmake --build build-windows -j2 --target programmer programmer-cli

version=$(sed -n 's/^project(Programmer VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=programmer-$version-windows-x64
stage=build-windows/$name
rm -rf "$stage"
cmake --install build-windows --prefix "$stage" --strip >/dev/null
# The copied libraries carry symbols too (libstdc++ is 24 MB with them).
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

(cd build-windows && rm -f "$name.zip" && zip -qr9 "$name.zip" "$name")

# NSIS takes the files one by one: the lists that install them and remove them again, so
# that the uninstaller removes exactly what was installed.
nsis=build-windows/nsis
rm -rf "$nsis" && mkdir -p "$nsis"
cp build-windows/packaging/windows/installer.nsi "$nsis/"
stage_path=$PWD/$stage
windows_path() { local p=${1#.}; p=${p#/}; echo "${p//\//\\}"; }
(
    cd "$stage"
    find . -type d | sort | while read -r dir; do
        sub=$(windows_path "$dir")
        echo "SetOutPath \"\$INSTDIR${sub:+\\$sub}\""
        find "$dir" -maxdepth 1 -type f | sort | while read -r file; do
            echo "File \"$stage_path/${file#./}\""
        done
    done
) >"$nsis/files.nsh"
(
    cd "$stage"
    find . -type f | sort | while read -r file; do
        echo "Delete \"\$INSTDIR\\$(windows_path "$file")\""
    done
    find . -mindepth 1 -type d | sort -r | while read -r dir; do
        echo "RMDir \"\$INSTDIR\\$(windows_path "$dir")\""
    done
) >"$nsis/unfiles.nsh"
makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$PWD/$stage" \
    -DOUT_FILE="$PWD/build-windows/$name-setup.exe" "$nsis/installer.nsi"

ls -l "build-windows/$name.zip" "build-windows/$name-setup.exe" | awk '{print $5, $9}'

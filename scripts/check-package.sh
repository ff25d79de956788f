#!/usr/bin/env bash
# Builds the Debian package and checks it as installed, from a temporary root: the exact
# list of files, the desktop entry, the AppStream metadata, the file type, both programs
# and their manual pages in English and in Russian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/package.sh >/dev/null

deb=$(ls build-package/programmer_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
id=ru.programmator.Programmer
failures=0
fail() {
    echo "check-package: $*" >&2
    failures=$((failures + 1))
}

echo "== Files of $deb =="
expected=$(
    cat <<LIST
usr/bin/programmer
usr/bin/programmer-cli
usr/share/applications/$id.desktop
usr/share/bash-completion/completions/programmer-cli
usr/share/doc/programmer/changelog.gz
usr/share/doc/programmer/copyright
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/programmer-cli.1.gz
usr/share/man/man1/programmer.1.gz
usr/share/man/ru/man1/programmer-cli.1.gz
usr/share/man/ru/man1/programmer.1.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/mime/packages/$id.xml
LIST
)
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(echo "$expected" | LC_ALL=C sort)" ]; then
    diff <(echo "$expected" | LC_ALL=C sort) <(echo "$actual") >&2 || true
    fail "the package does not hold exactly the expected files"
fi

echo "== Control fields =="
project_version=$(sed -n 's/^project(Programmer VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Version)" = "$project_version" ] ||
    fail "package version $(dpkg-deb -f "$deb" Version), project version $project_version"
for field in Section Maintainer Description Depends; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "control field $field is empty"
done
dpkg-deb -f "$deb" Depends | grep -q libqt6serialport6 ||
    fail "Depends lacks the serial port library: $(dpkg-deb -f "$deb" Depends)"
grep -q '^License: MIT' "$root/usr/share/doc/programmer/copyright" ||
    fail "the copyright file does not name the MIT licence"

echo "== Desktop entry, file type, AppStream metadata =="
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo"
xmllint --noout "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "icon"
mime_type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$root/usr/share/applications/$id.desktop")
mkdir -p "$root/mime-db" && cp -r "$root/usr/share/mime/packages" "$root/mime-db/"
update-mime-database "$root/mime-db" >/dev/null ||
    fail "the file type description is refused"
grep -q ":$mime_type:\*\.cff$" "$root/mime-db/globs2" ||
    fail "*.cff is not mapped to the desktop entry's type $mime_type"

echo "== Programs =="
bin=$root/usr/bin
version=$("$bin/programmer-cli" --version)
echo "$version"
[[ $version == *"$project_version"* ]] || fail "programmer-cli --version: '$version'"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/programmer" --version)
echo "$version"
[[ $version == *"$project_version"* ]] || fail "programmer --version without a display: '$version'"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/programmer" --help | grep -q -- --port ||
    fail "programmer --help without a display"
"$bin/programmer" --screenshot "$root/shots" || fail "programmer --screenshot"
pngs=$(find "$root/shots" -name '*.png' 2>/dev/null | wc -l)
echo "$pngs screenshots"
[ "$pngs" -ge 10 ] || fail "programmer --screenshot wrote $pngs PNG files"
find "$root/shots" -name '*.png' -exec file -b {} + | grep -qv '^PNG image' &&
    fail "a screenshot is not a PNG image"

echo "== Manual pages =="
# Each page renders without a warning of man's, under the C locale and a Russian one where
# the system has it, with its name and its synopsis; none holds a path of the build.
locales=(C.UTF-8)
grep -qix 'ru_RU\.utf-\?8' < <(locale -a) && locales+=(ru_RU.UTF-8)
man_root=$root/usr/share/man
for folder in man1 ru/man1; do
    if [ "$folder" = man1 ]; then heads=(NAME SYNOPSIS); else heads=(ИМЯ СИНТАКСИС); fi
    for page in programmer programmer-cli; do
        file=$man_root/$folder/$page.1.gz
        for locale in "${locales[@]}"; do
            text=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$file" 2>"$root/man.err") ||
                fail "man -l $folder/$page under $locale"
            if [ -s "$root/man.err" ]; then
                cat "$root/man.err" >&2
                fail "man -l $folder/$page warns under $locale"
            fi
            grep -q "^${heads[0]}\$" <<<"$text" && grep -q "$page" <<<"$text" ||
                fail "$folder/$page under $locale: no ${heads[0]} naming $page"
            # The synopsis: its heading, then a line that starts with the program's name.
            grep -A1 "^${heads[1]}\$" <<<"$text" | tail -n 1 | grep -q "^ *$page " ||
                fail "$folder/$page under $locale: no ${heads[1]} starting with $page"
        done
        built=$(zcat "$file" | grep -n -e "$PWD" -e 'build-[a-z]' -e 'CMakeFiles' || true)
        [ -z "$built" ] || fail "$folder/$page holds a build path: $built"
    done
done
# man finds the Russian pages by the language asked for, the English ones otherwise.
for page in programmer programmer-cli; do
    found=$(MANPATH=$man_root man -L ru -w "$page" 2>/dev/null || true)
    [ "$found" = "$man_root/ru/man1/$page.1.gz" ] || fail "man -L ru $page finds '$found'"
    found=$(MANPATH=$man_root man -L C -w "$page" 2>/dev/null || true)
    [ "$found" = "$man_root/man1/$page.1.gz" ] || fail "man -L C $page finds '$found'"
done

echo "== Bash completion =="
# What bash offers after "write port:ttyU", a port list of the system given by a stand-in.
offered=$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1/usr/share/bash-completion/completions/programmer-cli"
    programmer-cli() { [ "$1" = ports ] && printf "ttyUSB0\t/dev/ttyUSB0\nttyACM0\t/dev/ttyACM0\n"; }
    COMP_LINE="programmer-cli write port:ttyU"
    COMP_WORDS=(programmer-cli write port : ttyU)
    COMP_CWORD=4
    COMP_POINT=${#COMP_LINE}
    _programmer_cli
    echo "${COMPREPLY[*]}"' _ "$root")
[ "$offered" = ttyUSB0 ] || fail "completion of port:ttyU offers '$offered', not ttyUSB0"

if [ "$failures" -gt 0 ]; then
    echo "check-package: $failures check(s) failed" >&2
    exit 1
fi
echo "check-package: $deb is complete"

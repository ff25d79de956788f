#!/usr/bin/env bash
# Runs every command the README shows in its ```sh blocks, in order, as one shell script,
# as a user would after the two set-up commands: from a fresh folder that holds the build
# (build-release, build-package) and the scripts. The ```sh blocks install the package,
# start the device emulator and run every programmer-cli command against it.
#
# Nothing outside that folder is touched: `apt install PACKAGE.deb` unpacks the package into
# the folder's root/ instead, and PATH and MANPATH point there, so the commands run the
# packaged programs without installing them into the system.
#
# A line that starts the window (`programmer ...` without --help, --version or
# --screenshot) runs offscreen and passes when the window is still up after a few seconds;
# it is then closed.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
# What the first set-up command builds, as the README's steps expect it.
"$project/scripts/build-release.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for link in build-release build-package scripts; do
    ln -s "$project/$link" "$work/$link"
done

{
    cat <<'PREAMBLE'
set -euo pipefail
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
export PATH="$PWD/root/usr/bin:$PATH" MANPATH="$PWD/root/usr/share/man:"
install_unpacked() {
    local deb
    for deb in "$@"; do
        dpkg-deb -x "$deb" "$PWD/root"
    done
}
window_starts() {
    local status=0
    QT_QPA_PLATFORM=offscreen timeout 5 "$@" || status=$?
    if [ "$status" -ne 124 ]; then
        echo "check-readme: the window ended with status $status: $*" >&2
        return 1
    fi
}
PREAMBLE
    awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0; next } inside' "$project/README.md" |
        sed -E -e '/^programmer( |$)/{/--(help|version|screenshot)/!s/^/window_starts /}' \
            -e 's/^(sudo )?apt(-get)? install (-y )?/install_unpacked /'
} >"$work/readme-commands.sh"

echo "== Commands of README.md =="
(cd "$work" && bash -x readme-commands.sh </dev/null) 2>&1 | grep -v '^++' || {
    echo "check-readme: a command of the README failed" >&2
    exit 1
}
echo "check-readme: every command of the README ran"

#!/usr/bin/env bash
# Runs a command on a busy computer: two processes per core that only spin, as a compile, a
# browser or a virus scan keep an operator's laptop busy, run beside it at the same priority
# and are stopped when it ends. Exits with the command's status.
#
#   scripts/busy.sh COMMAND [ARGUMENTS...]
set -uo pipefail
spinners=()
stop_spinners() {
    [ ${#spinners[@]} -gt 0 ] && kill "${spinners[@]}" 2>/dev/null
    wait "${spinners[@]}" 2>/dev/null
    return 0
}
trap stop_spinners EXIT
for _ in $(seq $((2 * $(nproc)))); do
    bash -c 'while :; do :; done' &
    spinners+=($!)
done
"$@"

#!/usr/bin/env bash
# A PostgreSQL server of its own for device records, in a folder: for trying out a line of
# stations on one computer, for the tests (label `database`) and the benchmarks. A real
# line uses the distribution's server (see the README); this one lives and dies with FOLDER.
#
#   records-server.sh start FOLDER     a new cluster on a free TCP port of 127.0.0.1 and a
#                                       socket in FOLDER; prints its URL (also FOLDER/url)
#   records-server.sh stop FOLDER [immediate]   stops it (immediate: as a crash would)
#   records-server.sh resume FOLDER    starts a stopped cluster again on its port
#   records-server.sh remove FOLDER    stops it and removes the cluster
#
# The stations' role is "station", its database "records", its password random and only in
# FOLDER/pgpass (mode 0600, for PGPASSFILE). PostgreSQL refuses to run as root: as root the
# cluster belongs to the user "nobody" and lives in a folder of its own under /tmp (FOLDER/
# cluster leads there), since FOLDER's parents may be closed to that user.
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "records-server: PostgreSQL is not installed (apt-get install postgresql)" >&2
    exit 2
fi
command=${1:-}
folder=${2:-}
if [ -z "$command" ] || [ -z "$folder" ]; then
    sed -n '2,16p' "$0" >&2
    exit 2
fi
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)

# From "/", which the owner may always enter.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        (cd / && runuser -u nobody -- "$@")
    else
        (cd / && "$@")
    fi
}

# The cluster by its own path: its owner may not pass through FOLDER.
cluster=$(readlink -f "$folder/cluster" || true)
ctl() { as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" "$@"; }
admin_sql() { as_owner "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$cluster/socket" -p "$(cat "$folder/port")" -d postgres; }

case "$command" in
start)
    if [ -e "$folder/cluster" ]; then
        echo "records-server: $folder already holds a cluster" >&2
        exit 2
    fi
    if [ "$(id -u)" -eq 0 ]; then
        cluster=$(mktemp -d /tmp/programmer-records.XXXXXX)
        chown nobody "$cluster"
        ln -s "$cluster" "$folder/cluster"
    else
        cluster="$folder/cluster"
        mkdir -m 0700 "$cluster"
    fi
    as_owner mkdir -m 0700 "$cluster/socket"
    as_owner "$bin/initdb" -D "$cluster/data" --auth-local=peer --auth-host=scram-sha-256 \
        --encoding=UTF8 --locale=C.UTF-8 >"$folder/initdb.log"
    # A free port: the server itself says whether one is taken.
    started=""
    for attempt in $(seq 1 20); do
        port=$((20000 + (RANDOM * 7 + attempt) % 40000))
        echo "$port" >"$folder/port"
        if ctl -w -t 30 -o "-p $port -k $cluster/socket -c listen_addresses=127.0.0.1" start \
            >/dev/null; then
            started=yes
            break
        fi
    done
    if [ -z "$started" ]; then
        echo "records-server: the server did not start; see $cluster/server.log" >&2
        exit 3
    fi
    password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
    # The password goes to psql on stdin, never on a command line.
    printf "CREATE ROLE station LOGIN PASSWORD '%s';\nCREATE DATABASE records OWNER station;\n" \
        "$password" | admin_sql
    (umask 077 && printf '127.0.0.1:%s:records:station:%s\n' "$port" "$password" >"$folder/pgpass")
    echo "postgresql://station@127.0.0.1:$port/records" | tee "$folder/url"
    ;;
stop)
    mode=fast
    [ "${3:-}" = immediate ] && mode=immediate
    ctl -m "$mode" stop >/dev/null
    ;;
resume)
    port=$(cat "$folder/port")
    ctl -w -t 30 -o "-p $port -k $cluster/socket -c listen_addresses=127.0.0.1" start >/dev/null
    ;;
remove)
    if [ -e "$cluster/data/postmaster.pid" ]; then
        ctl -m immediate stop >/dev/null 2>&1 || true
    fi
    rm -rf "$cluster" "$folder/cluster" "$folder/pgpass" "$folder/port" "$folder/url" \
        "$folder/initdb.log"
    ;;
*)
    sed -n '2,16p' "$0" >&2
    exit 2
    ;;
esac

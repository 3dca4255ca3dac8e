#!/bin/sh
# Times quorvalen-cli sync against a Radicale server on loopback, as whole processes: the first sync
# of ITEMS (default 1,000) items to an empty collection, then the pass after it, and an idle pass.
# Each run starts from a fresh account and an empty server; prints every run (with the command
# line's own processor time, user + system, where /usr/bin/time exists) and the medians.
# Usage: bench/sync_radicale.sh [BUILD_DIR]  (default: build; nothing is built here)
# RUNS (default 3) sets the repetitions. STORE_IN (default: a temporary folder) is where Radicale keeps
# its files: a folder on a RAM disk (STORE_IN=/dev/shm) takes the server's own disk syncs, a few per
# task, out of the figures.
set -eu

build=${1:-build}
cli=$build/bin/quorvalen-cli
runs=${RUNS:-3}
items=${ITEMS:-1000}
python=/usr/bin/python3
if [ ! -x "$cli" ]; then
    echo "$cli is missing: build it first (ninja -C $build quorvalen-cli)" >&2
    exit 2
fi
if ! "$python" -c "import radicale" 2>/dev/null; then
    echo "Radicale is missing (apt-get install radicale)" >&2
    exit 2
fi
dir=$(mktemp -d)
store=$(mktemp -d -p "${STORE_IN:-$dir}")
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$dir" "$store"' EXIT
port=$("$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

cpu() { # output file, command...: runs it, noting its processor time in seconds
    out=$1
    shift
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f "%U %S" -o "$dir/cpu" "$@" >"$out"
        awk '{ printf "%.2f s", $1 + $2 }' "$dir/cpu"
    else
        "$@" >"$out"
        printf "?"
    fi
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for run in $(seq "$runs"); do
    rm -rf "$store/collections" "$dir/home"
    "$python" -m radicale --server-hosts "127.0.0.1:$port" --storage-filesystem-folder "$store/collections" \
        --auth-type none >"$dir/radicale.log" 2>&1 &
    server=$!
    until "$python" -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; do
        sleep 0.05
    done
    export XDG_CONFIG_HOME="$dir/home/config" XDG_DATA_HOME="$dir/home/data"
    "$cli" account new Bench >/dev/null
    "$python" -c 'import json, sys
print(json.dumps({"account": "Bench", "groups": [{"name": "Work", "items": [
    {"title": "task %d" % i, "message": "line one\r\nline two"} for i in range(int(sys.argv[1]))]}]}))' "$items" |
        "$cli" import Bench - >/dev/null
    start=$(now_ms)
    first_cpu=$(echo pw | cpu "$dir/first" "$cli" sync Bench --server "http://127.0.0.1:$port/" --user bench --password-stdin)
    first=$(($(now_ms) - start))
    start=$(now_ms)
    echo pw | "$cli" sync Bench --password-stdin >"$dir/settle"
    settle=$(($(now_ms) - start))
    start=$(now_ms)
    idle_cpu=$(echo pw | cpu "$dir/idle" "$cli" sync Bench --password-stdin)
    idle=$(($(now_ms) - start))
    echo "run $run: first sync $first ms, cpu $first_cpu ($(cat "$dir/first")); next pass $settle ms ($(cat "$dir/settle")); idle pass $idle ms, cpu $idle_cpu ($(cat "$dir/idle"))"
    echo "$first" >>"$dir/firsts"
    echo "$idle" >>"$dir/idles"
    kill "$server"
    wait "$server" 2>/dev/null || true
    server=""
done
echo "median first sync of $items items: $(median <"$dir/firsts") ms"
echo "median idle pass: $(median <"$dir/idles") ms"

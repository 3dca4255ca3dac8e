#!/usr/bin/env bash
# The same work for quorvalen-cli sync and for vdirsyncer, side by side on one server on loopback
# (SERVER: radicale, the default, or xandikos), in one run: the first sync of ITEMS (default 1,000)
# tasks to an empty server, then an idle pass. Each run starts from fresh data and an empty server;
# prints every run and the medians. vdirsyncer's discovery (which makes its collection) is left out
# of its time; our first sync makes its collection itself.
# Usage: bench/sync_beside_vdirsyncer.sh [BUILD_DIR]  (default: build; nothing is built here)
# RUNS (default 3) sets the repetitions; STORE_IN (default: a temporary folder) where the server
# keeps its files (/dev/shm takes the server's disk syncs out of the figures).
set -eu

build=${1:-build}
cli=$build/bin/quorvalen-cli
runs=${RUNS:-3}
items=${ITEMS:-1000}
server_kind=${SERVER:-radicale}
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -x "$cli" ]; then
    echo "$cli is missing: build it first (ninja -C $build quorvalen-cli)" >&2
    exit 2
fi
command -v vdirsyncer >/dev/null || { echo "vdirsyncer is missing (apt-get install vdirsyncer)" >&2; exit 2; }
. "$here/../tests/platform/sync/dav_servers.sh"
dav_available "$server_kind" || { echo "$server_kind is missing" >&2; exit 2; }
dir=$(mktemp -d)
store=$(mktemp -d -p "${STORE_IN:-$dir}")
trap 'dav_stop; rm -rf "$dir" "$store"' EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
timed() { # file to add the milliseconds to, command...
    out=$1
    shift
    start=$(now_ms)
    "$@" >>"$dir/log" 2>&1
    echo $(($(now_ms) - start)) | tee -a "$out"
}

for run in $(seq "$runs"); do
    # Ours.
    rm -rf "$store/ours" "$dir/home"
    dav_port=""
    dav_start "$server_kind" "$store/ours" >/dev/null
    export XDG_CONFIG_HOME="$dir/home/config" XDG_DATA_HOME="$dir/home/data"
    "$cli" account new Bench >/dev/null
    "$dav_python" -c 'import json, sys
print(json.dumps({"account": "Bench", "groups": [{"name": "Work", "items": [
    {"title": "task %d" % i, "message": "line one\r\nline two"} for i in range(int(sys.argv[1]))]}]}))' "$items" |
        "$cli" import Bench - >/dev/null
    echo pw >"$dir/pw"
    ours_first=$(timed "$dir/ours_first" sh -c "\"$cli\" sync Bench --server $dav_url --user bench --password-stdin <\"$dir/pw\"")
    "$cli" sync Bench --password-stdin <"$dir/pw" >/dev/null # settles the sync state
    ours_idle=$(timed "$dir/ours_idle" sh -c "\"$cli\" sync Bench --password-stdin <\"$dir/pw\"")
    dav_stop

    # vdirsyncer: the same tasks as files of a folder, sent to an empty server.
    rm -rf "$store/theirs" "$dir/vdir"
    dav_port=""
    dav_start "$server_kind" "$store/theirs" >/dev/null
    mkdir -p "$dir/vdir/local/work" "$dir/vdir/status"
    "$dav_python" -c 'import sys
for i in range(int(sys.argv[2])):
    with open("%s/task-%d.ics" % (sys.argv[1], i), "w", newline="") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:task-%d\r\n"
                "DTSTAMP:20270101T000000Z\r\nSUMMARY:task %d\r\nDESCRIPTION:line one\\nline two\r\n"
                "END:VTODO\r\nEND:VCALENDAR\r\n" % (i, i))' "$dir/vdir/local/work" "$items"
    cat >"$dir/vdir/config" <<EOF
[general]
status_path = "$dir/vdir/status/"
[pair bench]
a = "bench_local"
b = "bench_remote"
collections = ["work"]
[storage bench_local]
type = "filesystem"
path = "$dir/vdir/local/"
fileext = ".ics"
[storage bench_remote]
type = "caldav"
url = "$dav_url"
username = "bench"
password = "pw"
EOF
    yes | vdirsyncer -c "$dir/vdir/config" discover >>"$dir/log" 2>&1
    theirs_first=$(timed "$dir/theirs_first" vdirsyncer -c "$dir/vdir/config" sync)
    theirs_idle=$(timed "$dir/theirs_idle" vdirsyncer -c "$dir/vdir/config" sync)
    dav_stop
    echo "run $run: first sync: ours $ours_first ms, vdirsyncer $theirs_first ms; idle pass: ours $ours_idle ms, vdirsyncer $theirs_idle ms"
done
echo "$server_kind, $items tasks, medians of $runs runs:"
echo "  first sync: ours $(median <"$dir/ours_first") ms, vdirsyncer $(median <"$dir/theirs_first") ms"
echo "  idle pass:  ours $(median <"$dir/ours_idle") ms, vdirsyncer $(median <"$dir/theirs_idle") ms"

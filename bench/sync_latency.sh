#!/bin/sh
# Times quorvalen-cli sync sending ITEMS (default 200) tasks one by one, into a collection that
# already exists on the server (so they cannot go up with it in one request), through a proxy that
# adds DELAY_MS (default 10) each way: a server a 20 ms round trip away. Radicale keeps its files on
# a RAM disk here, so that the figure is about the trips, not the server's disk.
# Usage: bench/sync_latency.sh [BUILD_DIR]  (default: build; nothing is built here). RUNS: default 3.
set -eu

build=${1:-build}
cli=$build/bin/quorvalen-cli
runs=${RUNS:-3}
items=${ITEMS:-200}
delay=${DELAY_MS:-10}
python=/usr/bin/python3
here=$(dirname "$0")
if [ ! -x "$cli" ]; then
    echo "$cli is missing: build it first (ninja -C $build quorvalen-cli)" >&2
    exit 2
fi
if ! "$python" -c "import radicale" 2>/dev/null; then
    echo "Radicale is missing (apt-get install radicale)" >&2
    exit 2
fi
dir=$(mktemp -d)
store=$(mktemp -d -p /dev/shm)
server=""
proxy=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; [ -n "$proxy" ] && kill "$proxy" 2>/dev/null; rm -rf "$dir" "$store"' EXIT
free_port() { "$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
proxy_port=$(free_port)
now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mkcalendar() { # name: a task list made on the server beforehand, as a phone app would
    "$python" - "$port" "$1" <<'PY'
import html, http.client, sys, uuid
body = ('<?xml version="1.0"?><C:mkcalendar xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><set><prop>'
        '<displayname>%s</displayname></prop></set></C:mkcalendar>' % html.escape(sys.argv[2]))
c = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]))
c.request("MKCALENDAR", "/bench/%s/" % uuid.uuid4().hex, body, {"Authorization": "Basic YmVuY2g6cHc="})
assert c.getresponse().status == 201
PY
}

"$python" "$here/delay_proxy.py" "$proxy_port" "$port" "$delay" &
proxy=$!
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
    "$cli" groups Bench | while IFS= read -r group; do
        mkcalendar "$group"
    done
    start=$(now_ms)
    echo pw | "$cli" sync Bench --server "http://127.0.0.1:$proxy_port/" --user bench --password-stdin >"$dir/out"
    took=$(($(now_ms) - start))
    echo "run $run: $took ms ($(cat "$dir/out"))"
    echo "$took" >>"$dir/times"
    kill "$server"
    wait "$server" 2>/dev/null || true
    server=""
done
echo "median, $items tasks one by one at a $((2 * delay)) ms round trip: $(median <"$dir/times") ms"

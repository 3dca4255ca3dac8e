#!/usr/bin/env bash
# The command line's sync against a server that drips its answers: it ends on its own time limit
# and on Ctrl+C, each with a clear message, and the account stays whole.
# Usage: slow_server.sh CLI_BINARY
set -u
cli="$1"
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
. "$here/../../support/check.sh"
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"

. "$here/drip_server.sh"
start_drip_server "$dir" || exit 1
"$cli" account new Me >/dev/null || exit 1
"$cli" group add Me Work >/dev/null && "$cli" add Me Work --title kept >/dev/null || exit 1
printf 'pw\n' >"$dir/pw"

SECONDS=0
"$cli" sync Me --server "$url" --user anna --password-stdin --wait 2 <"$dir/pw" >"$dir/out" 2>&1
status=$?
took=$SECONDS
check "the time limit ends the pass with exit 1" [ "$status" = 1 ]
check "the time limit is said" grep -q "stopped after 2 s" "$dir/out"
check "the time limit holds (took ${took} s)" [ "$took" -le 8 ]

# The program itself in the background, so that the signal reaches it.
"$cli" sync Me --password-stdin <"$dir/pw" >"$dir/out" 2>&1 &
pass=$!
requests="$(grep -c request "$dir/server.log")"
for _ in $(seq 600); do
    [ "$(grep -c request "$dir/server.log")" -gt "$requests" ] && break
    sleep 0.05
done
SECONDS=0
kill -INT "$pass"
wait "$pass"
status=$?
took=$SECONDS
check "Ctrl+C ends the pass with exit 1" [ "$status" = 1 ]
check "Ctrl+C is said" grep -q "interrupted" "$dir/out"
check "Ctrl+C ends it at once (took ${took} s)" [ "$took" -le 3 ]
check "the account is whole afterwards" bash -c "'$cli' export Me | grep -q kept"
[ "$failures" = 0 ]

#!/usr/bin/env bash
# The desktop program, headless, ends within moments of SIGTERM while a sync pass waits on a server
# that drips its answers, and saves first. Run inside tools/with_keyring.sh; skips (77) without a
# keyring. Usage: quit_during_pass.sh DESKTOP_BINARY CLI_BINARY
set -u
desktop="$1"
cli="$2"
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    echo "skipped: no private keyring"
    exit 77
fi
dir="$(mktemp -d)"
server_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
. "$here/../../support/check.sh"
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" QT_QPA_PLATFORM=offscreen
account="$dir/data/Kestrin/Quorvalen/Me"

. "$here/../../platform/sync/drip_server.sh"
start_drip_server "$dir" || exit 1
"$cli" account new Me >/dev/null && "$cli" group add Me Work >/dev/null || exit 1
# Typed on a terminal, the password goes to the keyring, where the desktop program finds it.
"$python" "$here/type_on_terminal.py" "Password for" pw "$cli" sync Me --server "$url" --user anna --wait 1 \
    >"$dir/typed" 2>&1
if grep -q "could not be kept in the keyring" "$dir/typed"; then
    echo "skipped: the keyring does not keep passwords here"
    exit 77
fi
printf 'on-change\t1\n' >>"$account/Sync.conf"

"$desktop" "$account" >"$dir/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 600); do
    flock -n "$account/.lock" true 2>/dev/null || break
    sleep 0.05
done
check "the program opened the account" bash -c "! flock -n '$account/.lock' true"
# A new item: a pass follows a little later and waits on the server.
requests="$(grep -c request "$dir/server.log")"
"$desktop" sticky >/dev/null 2>&1
check "the second start handed the note over" [ $? = 0 ]
for _ in $(seq 1200); do
    [ "$(grep -c request "$dir/server.log")" -gt "$requests" ] && break
    sleep 0.05
done
check "a pass talks to the server" [ "$(grep -c request "$dir/server.log")" -gt "$requests" ]
start=$(date +%s%N)
kill -TERM "$program_pid"
wait "$program_pid"
status=$?
program_pid=""
took=$((($(date +%s%N) - start) / 1000000))
echo "ended ${took} ms after SIGTERM"
check "SIGTERM ends the program normally" [ "$status" = 0 ]
# Generous for a busy machine: what it catches is a program that waits for its server.
check "SIGTERM ends it within 5 s" [ "$took" -le 5000 ]
check "the new item was saved first" bash -c "'$cli' export Me | grep -q '\"To Do\"'"
[ "$failures" = 0 ]

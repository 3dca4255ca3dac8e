#!/usr/bin/env bash
# Items between two computers while things go wrong: answers that cannot be delivered, a
# receiver without an account, more offers than the user can be asked about, slow, silent and
# greedy peers, a taken port, a computer that cannot be reached. The desktop program runs on B,
# the command line (and the misbehaving peers) on A. Needs root and ip; skips (77) without them.
# Usage: exchange_under_load.sh DESKTOP_BINARY CLI_BINARY
set -u
desktop="$1"
cli="$2"
if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null || ! ip netns list >/dev/null 2>&1; then
    echo "skipped: needs root and ip netns"
    exit 77
fi
. "$(cd "$(dirname "$0")" && pwd)/computers.sh"

# A's items: one plain, one with a large message (it arrives in many pieces), one that would mail
# itself and hide its text, and forty for a burst.
/usr/bin/python3 - "$dir/items.json" <<'PY'
import json, sys
plain = {"title": "Plain", "message": "Hello", "noteShown": False}
big = {"title": "Big", "message": "x" * (600 << 10), "noteShown": False}
bold = {"title": "Bold", "message": "Mail me", "noteShown": False, "backgroundColour": 0, "textColour": 0,
        "reminder": {"dueTime": 4102444800, "enabled": True, "email": True, "repeat": 2}}
burst = [{"title": "Burst %d" % i, "message": "", "noteShown": False} for i in range(40)]
groups = [{"name": "Plain", "items": [plain]}, {"name": "Big", "items": [big]}, {"name": "Bold", "items": [bold]},
          {"name": "Burst", "items": burst}]
json.dump({"account": "Home", "groups": groups}, open(sys.argv[1], "w"))
PY
check "the sender's items are imported" inA "$cli" import Home "$dir/items.json"
send() { # group [wait seconds]: the answers as the command line prints them
    inA "$cli" send Home "$1" all 10.213.0.2 --wait "${2:-10}" 2>>"$dir/send.err" | cut -d' ' -f2-
}

settings b 'Network\AskReceive=0'
check "desktop program listens" start_desktop "$dir/load.log"
# An item in many pieces, the last with the close, is answered to where it came from.
check "a large item is accepted" test "$(send Big)" = accepted
# An item that comes whole and closes while every slot is taken by new connections is answered to
# the address it came from, which is noted as the connection arrives.
check "fresh silent peers are connected" start_peers silent 16
check "an item behind busy slots is accepted" test "$(send Plain)" = accepted
stop_peers

# An answer that cannot be delivered (nothing listens on A) holds up none of the later ones.
check "an item sent without waiting is sent" test "$(send Plain 0)" = sent
check "its answer's failure is logged" wait_until 10 grep -q "could not be sent" "$dir/load.log"
check "the next answer still comes" test "$(send Plain)" = accepted

# Sixteen peers dripping a byte each and two hundred silent ones, reconnecting as soon as they are
# dropped, keep no good item out.
check "dripping peers are connected" start_peers drip 16
drips=$peers_pid
check "silent peers are connected" start_peers silent 200
started=$SECONDS
check "an item is accepted among slow peers" test "$(send Plain)" = accepted
echo "accepted among 16 dripping and 200 silent peers after $((SECONDS - started)) s"
stop_peers
peers_pid=$drips
stop_peers

# Sixteen peers sending as much as the receiver takes hold no more than its budget.
rss_before=$(rss_of "$desktop_pid")
check "greedy peers send until they stall" start_peers hold 16
check "greedy peers stall" wait_until 30 grep -q stalled "$dir/peers.status"
rss_during=$(rss_of "$desktop_pid")
echo "desktop RSS ${rss_before} kB, with 16 greedy peers ${rss_during} kB ($(cat "$dir/peers.status") bytes taken)"
check "memory for incoming messages stays within its budget" test $((rss_during - rss_before)) -lt 102400
stop_peers
check "an item is accepted after the greedy peers" test "$(send Plain)" = accepted
check "an item that would mail itself is accepted" test "$(send Bold)" = accepted
check "the program ends on SIGTERM" stop_desktop
exported="$(inB "$cli" export Home)"
check "a received item keeps its reminder but not its e-mail, and gets readable colours" \
    /usr/bin/python3 -c '
import json, sys
items = [i for g in json.load(sys.stdin)["groups"] for i in g["items"] if i["title"] == "Bold"]
r = items[0]["reminder"]
ok = len(items) == 1 and r["enabled"] and not r["email"] and r["repeat"] == 2
ok = ok and (items[0]["backgroundColour"], items[0]["textColour"]) != (0, 0)
sys.exit(0 if ok else 1)' <<<"$exported"

# Without an account open nothing can be stored, so nothing is called accepted.
settings b 'Network\AskReceive=0'
check "desktop program listens without an account" start_desktop "$dir/noaccount.log" ""
check "an item with no account open is rejected" test "$(send Plain)" = rejected
check "the program ends on SIGTERM" stop_desktop

# More offers than wait for the user: the rest are rejected at once, none vanishes.
settings b 'Network\AskReceive=1'
check "desktop program listens, asking" start_desktop "$dir/ask.log"
answers="$(send Burst 8)"
rejected=$(grep -c '^rejected$' <<<"$answers")
waiting=$(grep -c '^no answer$' <<<"$answers") # the user is being asked about these
echo "of 40 offers: $rejected rejected at once, $waiting waiting for the user"
check "every offer beyond those waiting is rejected" test "$rejected" = 8 -a "$waiting" = 32
check "the program ends on SIGTERM with questions open" stop_desktop

settings b 'Network\AskReceive=0'
# A taken port: the program runs on, says so without waiting, ends on SIGTERM, and takes the port
# once it is free.
ip netns exec "$b" /usr/bin/python3 -c "
import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); s.bind(('0.0.0.0', $port)); s.listen()
time.sleep(300)" &
holder=$!
pids="$pids $holder"
check "the other program holds the port" wait_until 10 listens "$b"
for run in 1 2; do
    ip netns exec "$b" env $envB QT_QPA_PLATFORM=offscreen "$desktop" "$dir/b/data/Kestrin/Quorvalen/Home" \
        >"$dir/taken$run.log" 2>&1 &
    desktop_pid=$!
    pids="$pids $desktop_pid"
    check "a taken port is logged" wait_until 15 grep -q "cannot listen for items on port $port" "$dir/taken$run.log"
    [ "$run" = 1 ] && check "the program ends on SIGTERM with the port taken" stop_desktop
done
kill "$holder"
wait "$holder" 2>/dev/null
check "the program listens once the port is free" wait_until 20 grep -q "listening for items on port $port" \
    "$dir/taken2.log"
check "an item is accepted after the port came free" test "$(send Plain)" = accepted
check "the program ends on SIGTERM" stop_desktop

# A computer that cannot be reached: the system's error number and its cause.
inA "$cli" send Home Plain all 10.213.0.9 --wait 0 >/dev/null 2>"$dir/unreachable.err"
check "an unreachable computer is named with the system's error" \
    grep -q "could not be sent to '10.213.0.9'.  (Error Number: 113) No route to host." "$dir/unreachable.err"
report_failures

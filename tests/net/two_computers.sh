#!/usr/bin/env bash
# Two computers on one machine: the desktop program in one network namespace, the command line
# in another, joined by a veth pair. Needs root and ip; skips (77) without them.
# Usage: two_computers.sh DESKTOP_BINARY CLI_BINARY
set -u
desktop="$1"
cli="$2"
if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null || ! ip netns list >/dev/null 2>&1; then
    echo "skipped: needs root and ip netns"
    exit 77
fi
. "$(cd "$(dirname "$0")" && pwd)/computers.sh"
inA "$cli" add Home "Things To Do" --title "From A" --message "Sent over the wire" >/dev/null

# 1. Accepted at once with "AskReceive" off: the sender hears "accepted", the item is there.
settings b 'Network\AskReceive=0'
check "desktop program listens" start_desktop "$dir/b1.log"
answer="$(inA "$cli" send Home "Things To Do" 2 10.213.0.2 --wait 10 2>"$dir/send1.err")"
check "sender hears accepted" test "$answer" = accepted
# 2. Junk, silent and oversized connections leave it bounded, and a good item still arrives.
rss_before=$(awk '/VmRSS/ {print $2}' "/proc/$desktop_pid/status")
ip netns exec "$a" /usr/bin/python3 - <<'PY'
import socket, time
socks = []
for i in range(100):  # silent ones, held open
    s = socket.socket(); s.connect(("10.213.0.2", 4000)); socks.append(s)
def send(data):  # the receiver may hang up before all of it is sent
    try:
        s = socket.socket(); s.connect(("10.213.0.2", 4000)); s.sendall(data); s.close()
    except OSError:
        pass
for i in range(300):  # junk
    send(b"GET / HTTP/1.0\r\n\r\n")
send(bytes([38]) + b"{00000000-0000-0000-0000-000000000000}" + b"\xff" * (4 << 20))  # unknown tag, then a lot
send(bytes([38]) + b"{3E7A1C5B-92D4-4F08-A6B3-D18C04E927F5}" + b"\xff" * (20 << 20))  # our tag, then too much
time.sleep(0.5)
PY
answer="$(inA "$cli" send Home "Things To Do" 2 10.213.0.2 --wait 10 2>>"$dir/send1.err")"
check "a good item after hostile peers is accepted" test "$answer" = accepted
rss_after=$(awk '/VmRSS/ {print $2}' "/proc/$desktop_pid/status")
echo "desktop RSS: ${rss_before} kB before hostile peers, ${rss_after} kB after"
check "memory stays bounded" test $((rss_after - rss_before)) -lt 65536
stop_desktop
items="$(inB "$cli" items Home)"
check "both items were added and saved" test "$(grep -c "From A" <<<"$items")" = 2

# 3. With "NoNetwork" nothing is taken and no answer comes.
settings b 'Network\AskReceive=0' 'Network\NoNetwork=1'
check "desktop program starts with the network off" start_desktop "$dir/b2.log"
answer="$(inA "$cli" send Home "Things To Do" 2 10.213.0.2 --wait 2 2>/dev/null)"
check "no answer with the network off" test "$answer" = "no answer"
stop_desktop
check "nothing was added" test "$(inB "$cli" items Home | grep -c "From A")" = 2

# 5. Nothing listening: the sender names the computer.
inA "$cli" send Home "Things To Do" 2 10.213.0.2 --wait 0 >/dev/null 2>"$dir/refused.err"
check "a refused connection names the computer" grep -q "could not be sent to '10.213.0.2' because the connection was refused" "$dir/refused.err"

report_failures

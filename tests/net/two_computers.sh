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
tag="qv$$"
a="${tag}a"
b="${tag}b"
dir="$(mktemp -d)"
port=4000
pids=""
cleanup() {
    local pid
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    for pid in $pids; do wait "$pid" 2>/dev/null; done
    ip netns del "$a" 2>/dev/null
    ip netns del "$b" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
. "$(cd "$(dirname "$0")" && pwd)/../support/check.sh"

ip netns add "$a" && ip netns add "$b" || exit 1
ip link add "${tag}x" type veth peer name "${tag}y"
ip link set "${tag}x" netns "$a"
ip link set "${tag}y" netns "$b"
ip -n "$a" addr add 10.213.0.1/24 dev "${tag}x"
ip -n "$b" addr add 10.213.0.2/24 dev "${tag}y"
for ns in "$a" "$b"; do
    ip -n "$ns" link set lo up
    ip -n "$ns" link set "${tag}$([ "$ns" = "$a" ] && echo x || echo y)" up
done

# Each computer with its own folders, settings and account.
computer() { # name: prints the environment for it
    local home="$dir/$1"
    mkdir -p "$home/config/Kestrin" "$home/data" "$home/run"
    chmod 700 "$home/run"
    echo "XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run HOME=$home"
}
envA="$(computer a)"
envB="$(computer b)"
settings() { # name, then lines for the [Preferences] section
    local file="$dir/$1/config/Kestrin/Quorvalen.conf"
    shift
    printf '[Preferences]\n' >"$file"
    printf '%s\n' "$@" >>"$file"
}
inA() { ip netns exec "$a" env $envA "$@"; }
inB() { ip netns exec "$b" env $envB "$@"; }
inA "$cli" account new Home >/dev/null
inB "$cli" account new Home >/dev/null
inA "$cli" add Home "Things To Do" --title "From A" --message "Sent over the wire" >/dev/null

start_desktop() { # log file; runs the desktop program on B
    # ip execs the program in place, so this is the program's own process id.
    ip netns exec "$b" env $envB QT_QPA_PLATFORM=offscreen "$desktop" "$dir/b/data/Kestrin/Quorvalen/Home" \
        >"$1" 2>&1 &
    desktop_pid=$!
    pids="$pids $desktop_pid"
    # Ready when its port answers.
    for _ in $(seq 100); do
        if ip netns exec "$b" bash -c "exec 3<>/dev/tcp/127.0.0.1/$port" 2>/dev/null; then return 0; fi
        sleep 0.05
    done
    return 1
}
stop_desktop() {
    kill -TERM "$desktop_pid" 2>/dev/null
    wait "$desktop_pid" 2>/dev/null
}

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

# 4. A port taken by another program: the program runs on and says why.
settings b 'Network\AskReceive=0' 'Network\NoNetwork=1'
ip netns exec "$b" /usr/bin/python3 -c "
import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); s.bind(('0.0.0.0', 4000)); s.listen(); time.sleep(30)" &
holder=$!
pids="$pids $holder"
sleep 0.3
ip netns exec "$b" env $envB QT_QPA_PLATFORM=offscreen "$desktop" "$dir/b/data/Kestrin/Quorvalen/Home" \
    >"$dir/b3.log" 2>&1 &
desktop_pid=$!
pids="$pids $desktop_pid"
sleep 1.5
check "a port in use is logged and the program keeps running" \
    bash -c "grep -q 'cannot listen for items on port 4000' '$dir/b3.log' && kill -0 $desktop_pid"
stop_desktop
kill "$holder" 2>/dev/null

# 5. Nothing listening: the sender names the computer.
inA "$cli" send Home "Things To Do" 2 10.213.0.2 --wait 0 >/dev/null 2>"$dir/refused.err"
check "a refused connection names the computer" grep -q "could not be sent to '10.213.0.2' because the connection was refused" "$dir/refused.err"

if [ "$failures" != 0 ]; then
    for log in "$dir"/*.log "$dir"/*.err; do echo "== $log"; cat "$log"; done
    exit 1
fi

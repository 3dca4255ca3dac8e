# Sourced by the network tests: two computers on one machine, A and B, each in a network namespace
# of its own (named after the test's process, so parallel runs never meet), joined by a veth pair:
# A is 10.213.0.1, B 10.213.0.2. Each has its own folders, settings and account "Home".
# Needs root and ip; the caller skips (77) without them. Sets: dir, a, b, envA, envB, port, and
# the functions below. The caller sets desktop and cli first.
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
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../support/check.sh"
peers="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/peers.py"

ip netns add "$a" && ip netns add "$b" || exit 1
ip link add "${tag}x" type veth peer name "${tag}y" || exit 1
ip link set "${tag}x" netns "$a"
ip link set "${tag}y" netns "$b"
ip -n "$a" addr add 10.213.0.1/24 dev "${tag}x"
ip -n "$b" addr add 10.213.0.2/24 dev "${tag}y"
for ns in "$a" "$b"; do
    ip -n "$ns" link set lo up
    ip -n "$ns" link set "${tag}$([ "$ns" = "$a" ] && echo x || echo y)" up
done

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
inA "$cli" account new Home >/dev/null || exit 1
inB "$cli" account new Home >/dev/null || exit 1

listens() { # namespace: its port 4000 answers
    ip netns exec "$1" bash -c "exec 3<>/dev/tcp/127.0.0.1/$port" 2>/dev/null
}
wait_until() { # seconds, command...: true once the command is, within the time
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}
start_desktop() { # log file [account folder]: runs the desktop program on B, ready when it listens
    local account="${2-$dir/b/data/Kestrin/Quorvalen/Home}"
    # ip execs the program in place, so this is the program's own process id.
    ip netns exec "$b" env $envB QT_QPA_PLATFORM=offscreen "$desktop" $account >"$1" 2>&1 &
    desktop_pid=$!
    pids="$pids $desktop_pid"
    wait_until 10 listens "$b"
}
stop_desktop() { # ends it as a logout does; false when it took longer than a few seconds
    kill -TERM "$desktop_pid" 2>/dev/null
    wait_until 5 bash -c "! kill -0 $desktop_pid 2>/dev/null"
    local ended=$?
    kill -KILL "$desktop_pid" 2>/dev/null
    wait "$desktop_pid" 2>/dev/null
    return $ended
}
start_peers() { # mode count: misbehaving peers on A towards B, running until stopped
    rm -f "$dir/peers.status"
    ip netns exec "$a" /usr/bin/python3 "$peers" "$1" "$2" 10.213.0.2 "$port" "$dir/peers.status" &
    peers_pid=$!
    pids="$pids $peers_pid"
    wait_until 30 test -s "$dir/peers.status"
}
stop_peers() {
    kill "$peers_pid" 2>/dev/null
    wait "$peers_pid" 2>/dev/null
}
rss_of() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
report_failures() {
    if [ "$failures" != 0 ]; then
        for log in "$dir"/*.log "$dir"/*.err; do [ -f "$log" ] && { echo "== $log"; tail -40 "$log"; }; done
        exit 1
    fi
}

#!/usr/bin/env bash
# Items sent to a listening copy of the desktop program, each on its own connection: the
# command line in one network namespace sends every item of a group to the desktop program in
# another and waits for every answer. Prints the median of the runs. Needs root and ip.
# Usage: bench/net_throughput.sh [BUILD_DIR]   (default: build)
# ITEMS (default 1000) sets the items, RUNS (default 5) the runs.
set -eu
build=${1:-build}
items=${ITEMS:-1000}
runs=${RUNS:-5}
bin=$(cd "$build/bin" && pwd)
if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null; then
    echo "net_throughput.sh: skipped: needs root and ip netns"
    exit 0
fi
tag="qvb$$"
dir=$(mktemp -d)
desktop_pid=""
cleanup() {
    [ -n "$desktop_pid" ] && kill "$desktop_pid" 2>/dev/null && wait "$desktop_pid" 2>/dev/null
    ip netns del "${tag}a" 2>/dev/null || true
    ip netns del "${tag}b" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
ip netns add "${tag}a"
ip netns add "${tag}b"
ip link add "${tag}x" type veth peer name "${tag}y"
ip link set "${tag}x" netns "${tag}a"
ip link set "${tag}y" netns "${tag}b"
ip -n "${tag}a" addr add 10.214.0.1/24 dev "${tag}x"
ip -n "${tag}b" addr add 10.214.0.2/24 dev "${tag}y"
for link in "${tag}a ${tag}x" "${tag}b ${tag}y"; do
    set -- $link
    ip -n "$1" link set lo up
    ip -n "$1" link set "$2" up
done
for side in a b; do
    mkdir -p "$dir/$side/config/Kestrin" "$dir/$side/data" "$dir/$side/run"
    chmod 700 "$dir/$side/run"
done
envA="XDG_CONFIG_HOME=$dir/a/config XDG_DATA_HOME=$dir/a/data XDG_RUNTIME_DIR=$dir/a/run"
envB="XDG_CONFIG_HOME=$dir/b/config XDG_DATA_HOME=$dir/b/data XDG_RUNTIME_DIR=$dir/b/run"
printf '[Preferences]\nNetwork\\AskReceive=0\n' >"$dir/b/config/Kestrin/Quorvalen.conf"
env $envA "$bin/quorvalen-cli" account new Home >/dev/null
env $envB "$bin/quorvalen-cli" account new Home >/dev/null
/usr/bin/python3 -c "
import json, sys
n = int(sys.argv[1])
print(json.dumps({'account': 'Home', 'groups': [{'name': 'Bulk', 'items': [
    {'title': 'Item %d' % i, 'message': 'Sent in bulk', 'noteShown': False} for i in range(n)]}]}))" "$items" \
    >"$dir/bulk.json"
env $envA "$bin/quorvalen-cli" import Home "$dir/bulk.json" >/dev/null

ip netns exec "${tag}b" env $envB QT_QPA_PLATFORM=offscreen "$bin/quorvalen" "$dir/b/data/Kestrin/Quorvalen/Home" \
    >"$dir/desktop.log" 2>&1 &
desktop_pid=$!
for _ in $(seq 100); do
    ip netns exec "${tag}b" bash -c 'exec 3<>/dev/tcp/127.0.0.1/4000' 2>/dev/null && break
    sleep 0.05
done

times=()
for run in $(seq "$runs"); do
    start=$(date +%s.%N)
    ip netns exec "${tag}a" env $envA "$bin/quorvalen-cli" send Home Bulk all 10.214.0.2 --wait 60 >"$dir/out" \
        2>"$dir/err" || { echo "run $run failed:"; cat "$dir/err"; sort "$dir/out" | uniq -c -f1 | head; tail -5 "$dir/desktop.log"; exit 1; }
    end=$(date +%s.%N)
    accepted=$(grep -c ' accepted$' "$dir/out")
    times+=("$(echo "$end - $start" | bc)")
    echo "run $run: $accepted of $items accepted in ${times[-1]} s"
done
rss=$(awk '/VmHWM/ {print $2}' "/proc/$desktop_pid/status")
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
echo "median: $items items sent, each on its own connection, and answered in $median s;" \
    "receiving program's peak memory ${rss} kB"

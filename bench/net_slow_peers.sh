#!/usr/bin/env bash
# How long a good item takes to be accepted while 16 peers drip a byte each and 1,000 peers stay
# silent, all reconnecting as soon as they are dropped: the command line in one network
# namespace sends one item to the desktop program in another and waits for its answer. Prints
# each run and the median, with and without the misbehaving peers. Needs root and ip.
# Usage: bench/net_slow_peers.sh [BUILD_DIR]   (default: build)
# RUNS (default 5), DRIPS (default 16) and SILENT (default 1000) change the figures.
set -u
build=${1:-build}
runs=${RUNS:-5}
drips=${DRIPS:-16}
silent=${SILENT:-1000}
bin=$(cd "$build/bin" && pwd)
desktop="$bin/quorvalen"
cli="$bin/quorvalen-cli"
if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null || ! ip netns list >/dev/null 2>&1; then
    echo "net_slow_peers.sh: skipped: needs root and ip netns"
    exit 0
fi
. "$(cd "$(dirname "$0")" && pwd)/../tests/net/computers.sh"
inA "$cli" add Home "Things To Do" --title "Good one" --message "Sent among slow peers" >/dev/null || exit 1
settings b 'Network\AskReceive=0'
start_desktop "$dir/desktop.log" || { echo "the desktop program did not start"; exit 1; }

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
measure() { # label: sends RUNS times, prints each time and the median
    local times=() run start end answer
    for run in $(seq "$runs"); do
        start=$(date +%s.%N)
        answer="$(inA "$cli" send Home "Things To Do" 2 10.213.0.2 --wait 30 2>>"$dir/send.err")"
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc)")
        echo "$1, run $run: $answer after ${times[-1]} s"
    done
    echo "median $1: $(printf '%s\n' "${times[@]}" | median) s"
}

measure "no other peers"
start_peers drip "$drips" || { echo "dripping peers did not connect"; exit 1; }
drip_pid=$peers_pid
start_peers silent "$silent" || { echo "silent peers did not connect"; exit 1; }
measure "$drips dripping and $silent silent peers"
echo "receiving program: $(awk '/VmHWM/ {print $2}' "/proc/$desktop_pid/status") kB peak memory," \
    "$(ls "/proc/$desktop_pid/fd" | wc -l) open files"
stop_peers
peers_pid=$drip_pid
stop_peers

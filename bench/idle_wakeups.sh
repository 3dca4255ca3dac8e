#!/usr/bin/env bash
# What the desktop program costs while nobody uses it: an account of ITEMS items (default 10,000)
# with NOTES notes shown (default 20), in a private X session (Xvfb, openbox and trayer as the
# notification area). After the start has settled it counts, over SECONDS (default 180), the CPU time
# the program used and how often its threads woke up (context switches of all its threads).
# Usage: bench/idle_wakeups.sh [BUILD_DIR]   (default: build; nothing is built here)
set -eu

build=${1:-build}
seconds=${SECONDS_IDLE:-180}
items=${ITEMS:-10000}
notes=${NOTES:-20}
settle=10
top=$(cd "$(dirname "$0")/.." && pwd)
for program in quorvalen quorvalen-cli quorvalen_bench_make_account; do
    if [ ! -x "$build/bin/$program" ]; then
        echo "$build/bin/$program is missing: build it first (ninja -C $build $program)" >&2
        exit 2
    fi
done
bin=$(cd "$build/bin" && pwd)

if [ -z "${QUORVALEN_TEST_XSESSION:-}" ]; then
    exec "$top/tools/with_xsession.sh" "$0" "$build"
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "idle_wakeups.sh: skipped: needs Xvfb and openbox"
    exit 0
fi
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvalen-idle.XXXXXX")
pids=""
cleanup() {
    local pid
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for pid in $pids; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if command -v trayer >/dev/null; then
    trayer --edge top --align right --widthtype request --height 32 >"$work/trayer.log" 2>&1 &
    pids="$pids $!"
else
    echo "trayer is not installed (Debian package trayer): measuring without a notification area"
fi

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/accounts" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
account="$XDG_DATA_HOME/accounts/Idle"
"$bin/quorvalen_bench_make_account" "$account" "$items" 10 >/dev/null
{
    printf '{"groups":[{"name":"Notes","items":[\n'
    for ((i = 0; i < notes; i++)); do
        [ "$i" -gt 0 ] && printf ',\n'
        x=$((i % 5 * 250 + 4))
        y=$((i / 5 * 180 + 60))
        printf '{"title":"Note %d","message":"Note %d on the desktop","noteShown":true,"noteRect":[%d,%d,%d,%d]}' \
            "$i" "$i" "$x" "$y" "$((x + 240))" "$((y + 150))"
    done
    printf '\n]}]}\n'
} >"$work/notes.json"
"$bin/quorvalen-cli" --data-dir "$XDG_DATA_HOME/accounts" import Idle "$work/notes.json" >/dev/null

# Per thread of a process, one line each: its id, its context switches and its CPU time in ns
# (schedstat). Threads come and go, so they are compared thread by thread.
threads() { # pid
    for task in /proc/"$1"/task/*; do
        { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { printf "%d ", n }' "$task/status" &&
            awk -v tid="${task##*/}" '{ print $1, tid }' "$task/schedstat"; } 2>/dev/null || true
    done
}

"$bin/quorvalen" --data-dir "$XDG_DATA_HOME/accounts" "$account" >"$work/quorvalen.log" 2>&1 &
pid=$!
pids="$pids $pid"
sleep "$settle" # the start and its first paints are not what is measured here
kill -0 "$pid" 2>/dev/null || { echo "quorvalen ended early:" >&2; cat "$work/quorvalen.log" >&2; exit 1; }
threads "$pid" >"$work/before"
sleep "$seconds"
threads "$pid" >"$work/after"
# Lines are "switches ns tid". A thread that started meanwhile counts whole; one that ended is lost.
awk -v s="$seconds" -v items="$items" -v notes="$notes" '
    NR == FNR { switches[$3] = $1; ns[$3] = $2; next }
    { woken += $1 - switches[$3]; cpu += $2 - ns[$3] }
    END { printf "idle for %d s with %d items and %d notes: CPU %.1f ms, %d wake-ups (%.1f a minute)\n",
              s, items, notes, cpu / 1e6, woken, woken * 60 / s }' "$work/before" "$work/after"

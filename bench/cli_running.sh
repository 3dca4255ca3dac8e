#!/bin/sh
# Times quorvalen-cli as whole processes while the desktop program has an account of 100,000 items
# in 20 groups open (offscreen), so that each command is handed to it over its socket: "add" (the
# item added and its group saved by the program) and "items" (the live table of every item). The
# same commands alone, with the program ended, and one import of 100,000 items into the running
# program (the whole command; the program reads and checks the file away from its window, so the
# window waits only for the rest) are printed beside them.
# Usage: bench/cli_running.sh [BUILD_DIR]  (default: build; nothing is built here)
# RUNS (default 20), ITEMS and GROUP_COUNT change the counts.
set -eu

build=${1:-build}
cli=$build/bin/quorvalen-cli
program=$build/bin/quorvalen
runs=${RUNS:-20}
items=${ITEMS:-100000}
groups=${GROUP_COUNT:-20}

for binary in "$cli" "$program"; do
    if [ ! -x "$binary" ]; then
        echo "$binary is missing: build it first (ninja -C $build quorvalen quorvalen-cli)" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvalen-running-bench.XXXXXX")
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
data="$work/accounts"
mkdir -p "$XDG_CONFIG_HOME/Kestrin" "$data"
# No item port (another program may hold it) and no Tip of the Day over the window.
printf '[Preferences]\nNetwork\\NoNetwork=1\n\n[Tip]\nStartUp=0\n' >"$XDG_CONFIG_HOME/Kestrin/Quorvalen.conf"

# Messages of about 100 bytes, a third with due times.
generate() { # account items
    awk -v NAME="$1" -v ITEMS="$2" -v GROUPS="$groups" 'BEGIN {
        per = int(ITEMS / GROUPS)
        filler = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt labore"
        printf "{\"account\":\"%s\",\"groups\":[", NAME
        for (g = 1; g <= GROUPS; ++g) {
            printf "%s\n{\"name\":\"Group %02d\",\"items\":[", (g > 1 ? "," : ""), g
            for (i = 1; i <= per; ++i) {
                printf "%s{\"title\":\"Task %d of group %d\",\"message\":\"Item %06d: %s\",\"created\":1700000000", \
                    (i > 1 ? "," : ""), i, g, i, filler
                if (i % 3 == 0) printf ",\"reminder\":{\"dueTime\":%d}", 1800000000 + i * 60
                printf "}"
            }
            printf "]}"
        }
        print "]}"
    }'
}

. "$(dirname "$0")/timing.sh"

once_ms() { # command...
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

start_program() {
    "$program" --data-dir "$data" "$data/Bench" >"$work/program.log" 2>&1 &
    pid=$!
    # Handed over once the program holds the account and a reading command says nothing about
    # files as last saved.
    tries=0
    until ! flock -n "$data/Bench/.lock" true 2>/dev/null && [ -z "$("$cli" --data-dir "$data" groups Bench 2>&1 >/dev/null)" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 600 ] || ! kill -0 "$pid" 2>/dev/null; then
            echo "the desktop program did not take the account:" >&2
            cat "$work/program.log" >&2
            exit 1
        fi
        sleep 0.1
    done
}

stop_program() {
    kill "$pid"
    wait "$pid" || true
    pid=
}

echo "== Account: $items items in $groups groups"
generate Bench "$items" >"$work/bench.json"
"$cli" --data-dir "$data" import Bench "$work/bench.json"
generate Imported "$items" | sed 's/"Group /"Imported /g' >"$work/import.json"

start_program
echo "== Medians of $runs whole-process runs (ms)"
printf '%-44s %14s %10s\n' "command" "beside program" "alone"
add_running=$(time_ms "$runs" "$cli" --data-dir "$data" add Bench "Group 01" --title "Benchmark item")
items_running=$(time_ms "$runs" "$cli" --data-dir "$data" items Bench)
import_ms=$(once_ms "$cli" --data-dir "$data" import Bench "$work/import.json")
stop_program
add_alone=$(time_ms "$runs" "$cli" --data-dir "$data" add Bench "Group 01" --title "Benchmark item")
items_alone=$(time_ms "$runs" "$cli" --data-dir "$data" items Bench)
printf '%-44s %14s %10s\n' "quorvalen-cli add ACCOUNT GROUP --title ..." "$add_running" "$add_alone"
printf '%-44s %14s %10s\n' "quorvalen-cli items ACCOUNT" "$items_running" "$items_alone"
echo "import of $items more items into the running program, one run: $import_ms ms"

#!/bin/sh
# Times quorvalen-cli moving items in and out as whole processes: the JSON export of 100,000 items
# in 20 groups, the import of that file into a new account, and the iCalendar import of 10,000
# tasks into an empty group. Prints medians (hyperfine when installed, else its own timed runs).
# Usage: bench/cli_transfer.sh [BUILD_DIR]  (default: build; nothing is built here)
# RUNS (default 10) sets the repetitions.
set -eu

build=${1:-build}
runs=${RUNS:-10}
bin=$build/bin
for program in quorvalen-cli quorvalen_bench_make_account; do
    if [ ! -x "$bin/$program" ]; then
        echo "$bin/$program is missing: build it first (ninja -C $build $program)" >&2
        exit 2
    fi
done
cli=$(cd "$bin" && pwd)/quorvalen-cli

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvalen-transfer.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
accounts="$work/accounts"
mkdir -p "$accounts" "$XDG_CONFIG_HOME"

"$bin/quorvalen_bench_make_account" "$accounts/Big" 100000 20 >/dev/null
"$bin/quorvalen_bench_make_account" "$accounts/Ten" 10000 1 >/dev/null
"$cli" --data-dir "$accounts" export Big >"$work/big.json"
"$cli" --data-dir "$accounts" ical export Ten "Group 1" >"$work/ten.ics"
"$cli" --data-dir "$accounts" account new Empty >/dev/null
"$cli" --data-dir "$accounts" group add Empty Tasks
cp -a "$accounts/Empty" "$work/Empty.kept"

# Puts back what the last run changed: no account Imported, Empty as it was.
reset_accounts() {
    rm -rf "$accounts/Imported" "$accounts/Empty"
    cp -a "$work/Empty.kept" "$accounts/Empty"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f\n", v[int((NR + 1) / 2)] }'
}

# Median wall time in milliseconds of RUNS runs of a command, the accounts reset before each.
time_ms() { # command...
    i=0
    while [ "$i" -lt "$runs" ]; do
        reset_accounts
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        echo $(((end - start) / 1000))
        i=$((i + 1))
    done | median | awk '{ printf "%.1f\n", $1 / 1000 }'
}

echo "== Medians of $runs runs"
printf '%-58s %10s\n' "command" "time (ms)"
printf '%-58s %10s\n' "export, 100,000 items in 20 groups" "$(time_ms "$cli" --data-dir "$accounts" export Big)"
printf '%-58s %10s\n' "import of that export into a new account" \
    "$(time_ms "$cli" --data-dir "$accounts" import Imported "$work/big.json")"
printf '%-58s %10s\n' "ical import, 10,000 tasks into an empty group" \
    "$(time_ms "$cli" --data-dir "$accounts" ical import Empty Tasks "$work/ten.ics")"
reset_accounts
# The same figures in instructions, which do not move with the machine's load.
if command -v valgrind >/dev/null 2>&1 && [ "${CALLGRIND:-0}" = 1 ]; then
    for command in "export Big" "import Imported $work/big.json" "ical import Empty Tasks $work/ten.ics"; do
        reset_accounts
        # shellcheck disable=SC2086 # the words of the command
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$cli" --data-dir "$accounts" $command 2>&1 >/dev/null \
            | awk -v c="$command" '/refs:/ { gsub(",", "", $NF); printf "%-58s %10.0f M instructions\n", c, $NF / 1e6 }'
    done
fi

#!/bin/sh
# Times quorvalen-cli's reading commands as whole processes on an account of 100,000 items in 20
# groups, Taskwarrior answering the "today" question and calcurse listing its to-dos on the same tasks, in one run. Prints the
# medians of the time and of the peak memory, and how much faster "today" is.
# Usage: bench/cli_queries.sh [BUILD_DIR]  (default: build; nothing is built here)
# RUNS (default 20) and TASK_RUNS (default 5) set the repetitions, ITEMS and GROUP_COUNT the account.
# As root it installs hyperfine, time and taskwarrior when they are missing; without hyperfine it
# times the runs itself, and without Taskwarrior it measures Quorvalen alone.
set -eu

build=${1:-build}
cli=$build/bin/quorvalen-cli
runs=${RUNS:-20}
task_runs=${TASK_RUNS:-5}
items=${ITEMS:-100000}
groups=${GROUP_COUNT:-20}

if [ ! -x "$cli" ]; then
    echo "$cli is missing: build it first (ninja -C $build quorvalen-cli)" >&2
    exit 2
fi

install_missing() { # command package
    if ! command -v "$1" >/dev/null 2>&1 && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
        echo "installing $2" >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$2" >/dev/null 2>&1 || true
    fi
}
install_missing hyperfine hyperfine
install_missing task taskwarrior
install_missing calcurse calcurse
[ -x /usr/bin/time ] || install_missing /usr/bin/time time
if [ ! -x /usr/bin/time ]; then
    echo "/usr/bin/time is missing (Debian package time)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvalen-cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export TASKRC="$work/taskrc" TASKDATA="$work/task"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$TASKDATA"
printf 'data.location=%s\nconfirmation=off\nverbose=nothing\nhooks=off\n' "$TASKDATA" >"$TASKRC"

# The same items for both programs: messages of about 100 bytes, a third with due times spread over
# the 60 days around now, a quarter of those done. Taskwarrior keeps the title as the description,
# the group as the project and the message as an annotation.
generate() { # ours|task
    TZ=UTC awk -v FORMAT="$1" -v ITEMS="$items" -v GROUPS="$groups" -v NOW="$(date +%s)" '
    function iso(t) { return strftime("%Y%m%dT%H%M%SZ", t) }
    BEGIN {
        per = int(ITEMS / GROUPS)
        filler = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt labore"
        printf (FORMAT == "ours" ? "{\"account\":\"Bench\",\"groups\":[" : "[")
        n = 0
        for (g = 1; g <= GROUPS; ++g) {
            if (FORMAT == "ours") printf "%s\n{\"name\":\"Group %02d\",\"items\":[", (g > 1 ? "," : ""), g
            for (i = 1; i <= per; ++i) {
                due = (n % 3 == 0) ? NOW - 30 * 86400 + (n * 7919) % (60 * 86400) : 0
                done = (n % 3 == 0 && n % 4 == 0)
                title = sprintf("Task %d of group %d", i, g)
                message = sprintf("Item %06d: %s", n, filler)
                created = NOW - 90 * 86400 + n
                if (FORMAT == "ours") {
                    printf "%s\n{\"title\":\"%s\",\"message\":\"%s\",\"created\":%d,\"done\":%s,\"reminder\":{\"dueTime\":%d}}", \
                        (i > 1 ? "," : ""), title, message, created, (done ? "true" : "false"), due
                } else {
                    printf "%s\n{\"uuid\":\"%08x-0000-4000-8000-%012x\",\"status\":\"%s\",\"description\":\"%s\",\"project\":\"Group%02d\",\"entry\":\"%s\"", \
                        (n > 0 ? "," : ""), n, n, (done ? "completed" : "pending"), title, g, iso(created)
                    if (done) printf ",\"end\":\"%s\"", iso(NOW)
                    if (due) printf ",\"due\":\"%s\"", iso(due)
                    printf ",\"annotations\":[{\"entry\":\"%s\",\"description\":\"%s\"}]}", iso(created), message
                }
                ++n
            }
            if (FORMAT == "ours") printf "]}"
        }
        print (FORMAT == "ours" ? "]}" : "]")
    }'
}

. "$(dirname "$0")/timing.sh"

# Median peak resident memory in MB of five runs.
peak_mb() { # command...
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1
        tail -n 1 "$work/rss"
    done | median | awk '{ printf "%.1f\n", $1 / 1024 }'
}

echo "== Account: $items items in $groups groups (imported with quorvalen-cli)"
generate ours >"$work/ours.json"
"$cli" import Bench "$work/ours.json"
rm "$work/ours.json"
du -sh "$XDG_DATA_HOME/Kestrin/Quorvalen/Bench" | awk '{ print "files: " $1 }'

have_task=no
if command -v task >/dev/null 2>&1; then
    have_task=yes
    echo "== Importing the same $items tasks into Taskwarrior ($(task --version))"
    generate task >"$work/task.json"
    task import "$work/task.json" >/dev/null 2>&1
    rm "$work/task.json"
    ours_rows=$(($("$cli" today Bench | wc -l) - 1))
    task_rows=$(task due.before:tomorrow status:pending export | grep -c '"uuid"' || true)
    echo "today: quorvalen lists $ours_rows items, Taskwarrior $task_rows tasks"
fi

have_calcurse=no
# calcurse takes quadratic time on long to-do lists (16 s for 100,000): compared at 20,000 items or fewer.
if command -v calcurse >/dev/null 2>&1 && [ "$items" -le 20000 ]; then
    have_calcurse=yes
    # The same titles as calcurse to-dos, a third of them done, as in the account.
    mkdir -p "$work/calcurse"
    awk -v ITEMS="$items" -v GROUPS="$groups" 'BEGIN {
        per = int(ITEMS / GROUPS); n = 0
        for (g = 1; g <= GROUPS; ++g) for (i = 1; i <= per; ++i) {
            printf "[%s5] Task %d of group %d\n", (n % 3 == 0 && n % 4 == 0 ? "-" : ""), i, g; ++n
        } }' >"$work/calcurse/todo"
fi

echo "== Medians: $runs runs each for quorvalen-cli, $task_runs for Taskwarrior and calcurse; peak memory of 5 runs"
printf '%-48s %12s %14s\n' "command" "time (ms)" "peak RSS (MB)"
measure() { # name arguments...
    name=$1
    shift
    last_ms=$(time_ms "$runs" "$cli" "$@")
    printf '%-48s %12s %14s\n' "quorvalen-cli $name" "$last_ms" "$(peak_mb "$cli" "$@")"
}
measure items items Bench
items_ms=$last_ms
measure today today Bench
today_ms=$last_ms
if [ "$have_calcurse" = yes ]; then
    calcurse_ms=$(time_ms "$task_runs" calcurse -D "$work/calcurse" -t)
    printf '%-48s %12s %14s\n' "calcurse -t (its to-do list)" "$calcurse_ms" "$(peak_mb calcurse -D "$work/calcurse" -t)"
    awk -v ours="$items_ms" -v theirs="$calcurse_ms" \
        'BEGIN { printf "items: %.2f times calcurse'"'"'s time (goal: at most 0.7)\n", ours / theirs }'
fi
measure search search Bench "Item 04999"
if "$cli" --help | grep -q '^  find '; then
    # Ten items whose message holds the text, found among all.
    measure "find --text" find Bench --text "Item 04999"
fi
if [ "$have_task" = yes ]; then
    task_ms=$(time_ms "$task_runs" task due.before:tomorrow status:pending export)
    task_mb=$(peak_mb task due.before:tomorrow status:pending export)
    printf '%-48s %12s %14s\n' "task due.before:tomorrow status:pending export" "$task_ms" "$task_mb"
    awk -v ours="$today_ms" -v theirs="$task_ms" \
        'BEGIN { printf "today: quorvalen-cli is %.0f times faster than Taskwarrior (goal: at least 30)\n", theirs / ours }'
fi

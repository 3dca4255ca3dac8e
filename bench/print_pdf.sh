#!/bin/sh
# Times quorvalen-cli printing an account of 1,000 items in 5 groups (every field, messages of one
# to four lines) to a PDF file, as whole processes, and prints the median and the page count.
# Usage: bench/print_pdf.sh [BUILD_DIR]  (default: build; nothing is built here)
# RUNS (default 5) and ITEMS (default 1000) set the repetitions and the account's size.
set -eu

build=${1:-build}
cli=$build/bin/quorvalen-cli
runs=${RUNS:-5}
items=${ITEMS:-1000}

if [ ! -x "$cli" ]; then
    echo "$cli is missing: build it first (ninja -C $build quorvalen-cli)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvalen-print-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" TZ=UTC
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

# Items of 5 groups; every third has a due time, every fourth is done, messages grow by line.
awk -v ITEMS="$items" -v NOW="$(date +%s)" '
BEGIN {
    line = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore et dolore magna aliqua"
    printf "{\"account\":\"Bench\",\"groups\":["
    per = int(ITEMS / 5)
    for (g = 1; g <= 5; ++g) {
        printf "%s\n{\"name\":\"Group %d\",\"items\":[", (g > 1 ? "," : ""), g
        for (i = 1; i <= per; ++i) {
            n = (g - 1) * per + i
            message = line
            for (k = 0; k < n % 4; ++k) message = message " " line
            printf "%s{\"id\":%d,\"title\":\"Task %d of group %d\",\"message\":\"%s\",\"priority\":%d,\"done\":%s", (i > 1 ? "," : ""), i, i, g, message, n % 4, (n % 4 == 0 ? "true" : "false")
            if (n % 3 == 0) printf ",\"reminder\":{\"dueTime\":%d}", NOW + n * 3600
            printf "}"
        }
        printf "]}"
    }
    print "]}"
}' >"$work/bench.json"
"$cli" --data-dir "$work/data" import Bench "$work/bench.json" >/dev/null

i=0
: >"$work/times"
while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    "$cli" --data-dir "$work/data" print Bench --pdf "$work/out.pdf" \
        --fields title,due,priority,status,message,group --sort due 2>/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000)) >>"$work/times"
    i=$((i + 1))
done
median=$(sort -n "$work/times" | awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }')
pages=$(pdfinfo "$work/out.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
echo "print $items items to PDF: median ${median} ms of $runs runs ($(tr '\n' ' ' <"$work/times")ms), ${pages:-?} pages"

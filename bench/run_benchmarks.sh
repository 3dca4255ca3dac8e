#!/bin/sh
# Runs the built benchmarks (nothing is built here) and prints their medians, then checks the peak
# memory of opening the large account. Usage: bench/run_benchmarks.sh [BUILD_DIR]  (default: build)
# Extra arguments after BUILD_DIR go to quorvalen_bench (e.g. --benchmark_filter=open).
set -eu

build=${1:-build}
[ $# -gt 0 ] && shift
bin=$build/bin
for program in quorvalen_bench quorvalen_bench_make_account quorvalen_bench_open_memory; do
    if [ ! -x "$bin/$program" ]; then
        echo "$bin/$program is missing: build it first (ninja -C $build $program)" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvalen-bench-run.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

echo "== Timings (5 repetitions; targets: open < 150 ms, save < 250 ms, due by today < 10 ms, quick search < 30 ms)"
"$bin/quorvalen_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" \
    | tee "$work/timings.txt"
echo
echo "== Medians"
grep '_median' "$work/timings.txt" | awk '{ printf "%-70s %10s %s\n", $1, $2, $3 }'

echo
echo "== Peak memory of opening (target: under 3 x the files), in a fresh process"
"$bin/quorvalen_bench_make_account" "$work/Bench" >/dev/null
status=0
"$bin/quorvalen_bench_open_memory" "$work/Bench" >"$work/memory.txt" || status=$?
cat "$work/memory.txt"
# The first open of a process also pays for fresh memory (page faults), which the in-process
# benchmark above no longer sees after its first iteration; four more runs give a median.
for _ in 1 2 3 4; do
    "$bin/quorvalen_bench_open_memory" "$work/Bench" >>"$work/memory.txt" || true
done
awk '/^open, fresh process:/ { print $4 }' "$work/memory.txt" | sort -n \
    | awk '{ v[NR] = $1 } END { printf "open, fresh process, median of %d runs: %s ms\n", NR, v[int((NR + 1) / 2)] }'
exit $status

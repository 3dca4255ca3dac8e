# Sourced by the command-line benchmarks. Expects $work, a scratch folder of the caller's.

median() { # numbers on standard input, one a line; the lower middle one
    sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}

# Median wall time in milliseconds of RUNS runs of a command (after a warm-up run).
time_ms() { # runs command...
    count=$1
    shift
    if command -v hyperfine >/dev/null 2>&1; then
        # One command line for hyperfine, each word quoted.
        hyperfine -N --style none --warmup 1 --runs "$count" --export-csv "$work/hf.csv" \
            "$(printf "'%s' " "$@")" >/dev/null 2>&1
        awk -F, 'NR == 2 { printf "%.1f\n", $4 * 1000 }' "$work/hf.csv"
        return
    fi
    "$@" >/dev/null 2>&1
    i=0
    while [ "$i" -lt "$count" ]; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        echo $(((end - start) / 1000))
        i=$((i + 1))
    done | median | awk '{ printf "%.1f\n", $1 / 1000 }'
}

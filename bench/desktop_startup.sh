#!/usr/bin/env bash
# The desktop program's start to its first paint (quorvalen --measure-startup) in a private X session,
# on accounts the benchmark helper makes: 10,000 items in 50 groups, 100,000 in one group and, with
# MILLION=1, 1,000,000 in one group. Prints the median of RUNS runs (default 7) and the peak memory.
# Usage: bench/desktop_startup.sh [BUILD_DIR]   (default: build; nothing is built here)
set -eu

build=${1:-build}
runs=${RUNS:-7}
top=$(cd "$(dirname "$0")/.." && pwd)
for program in quorvalen quorvalen_bench_make_account; do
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
    echo "desktop_startup.sh: skipped: needs Xvfb and openbox"
    exit 0
fi
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvalen-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/accounts" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'
}

shapes=("10000 50" "100000 1")
[ "${MILLION:-0}" = 1 ] && shapes+=("1000000 1")
printf '%-34s %16s %16s\n' "account" "first paint (ms)" "peak RSS (MB)"
for shape in "${shapes[@]}"; do
    set -- $shape
    account="$XDG_DATA_HOME/accounts/A$1x$2"
    "$bin/quorvalen_bench_make_account" "$account" "$1" "$2" >/dev/null
    : >"$work/times"
    : >"$work/rss"
    for ((run = 0; run < runs; run++)); do
        /usr/bin/time -f %M -o "$work/rss.one" "$bin/quorvalen" --measure-startup --data-dir "$XDG_DATA_HOME/accounts" \
            "$account" 2>>"$work/log" | sed -n 's/^start-up to first paint: \([0-9]*\) ms$/\1/p' >>"$work/times"
        tail -n 1 "$work/rss.one" >>"$work/rss"
    done
    printf '%-34s %16s %16s\n' "$1 items in $2 groups" "$(median <"$work/times")" \
        "$(median <"$work/rss" | awk '{ printf "%.0f", $1 / 1024 }')"
done

#!/usr/bin/env bash
# Start-up with 50 notes on the desktop, side by side with xpad: the time from exec to every note
# window mapped, the peak memory of the whole program, and what each open note costs. Both run the
# real binaries in a private X session (Xvfb 1280x800x24 and openbox); nothing is built here.
# Usage: bench/notes_startup.sh [BUILD_DIR]   (default: build)
# RUNS (default 5) sets the runs per program, NOTES (default 50) the notes.
set -eu

build=${1:-build}
runs=${RUNS:-5}
notes=${NOTES:-50}
settle_ms=1000
top=$(cd "$(dirname "$0")/.." && pwd)
watch="$top/bench/notes_mapped.py"

for program in quorvalen quorvalen-cli; do
    if [ ! -x "$build/bin/$program" ]; then
        echo "$build/bin/$program is missing: build it first (ninja -C $build $program)" >&2
        exit 2
    fi
done
bin=$(cd "$build/bin" && pwd)

skip() {
    echo "notes_startup.sh: skipped: $*"
    exit 0
}

# Installs Debian packages that are missing, only when run as root; says what to install otherwise.
install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
        echo "Missing: ${missing[*]} (install them with apt-get as root)" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

command -v Xvfb >/dev/null || skip "Xvfb is missing (Debian package xvfb)"
command -v openbox >/dev/null || skip "openbox is missing (Debian package openbox)"
command -v python3 >/dev/null || skip "python3 is missing; it watches the windows being mapped"
python3 -c 'import ctypes.util, sys; sys.exit(ctypes.util.find_library("X11") is None)' \
    || skip "libX11 is missing (Debian package libx11-6)"
[ -x /usr/bin/time ] || install_missing time || true
[ -x /usr/bin/time ] || skip "/usr/bin/time is missing (Debian package time); it gives the peak memory"
with_xpad=1
command -v xpad >/dev/null || install_missing xpad || true
command -v xpad >/dev/null || { with_xpad=0; echo "xpad is not installed: measuring Quorvalen alone."; }

# -- A private X session (Xvfb 1280x800x24 and openbox), the one the window tests use.
if [ -z "${QUORVALEN_TEST_XSESSION:-}" ]; then
    exec "$top/tools/with_xsession.sh" "$0" "$build"
fi
unset WAYLAND_DISPLAY QT_QPA_PLATFORM GDK_BACKEND
if ! python3 "$watch" --wait-wm 10; then
    echo "openbox did not start on $DISPLAY" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvalen-notes.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# -- The notes: a grid filling the screen, a note in each cell less 8 px. The item stores the body's
# rectangle; the caption strip (about 20 px) goes above it while the note is active, so the body
# starts that far down in its cell. xpad's pads take the bodies' rectangles.
columns=10
rows=$(((notes + columns - 1) / columns))
cell_width=$((1280 / columns))
cell_height=$((800 / rows))
strip=20
subjects=("Call the garage about the winter tyres" "Buy milk, bread and coffee" "Send the invoice to Marta"
    "Book the dentist" "Water the plants on the balcony" "Renew the library books"
    "Prepare the slides for Monday" "Pay the electricity bill" "Answer the letter from the bank"
    "Pick up the parcel at the post office")
details=("Ask for the price first." "Before Friday." "The number is on the fridge."
    "Take the blue folder." "Only if it does not rain." "Compare with last month.")

note_text() { # index, line break
    printf '%s%sNote %d: %s.%sChecked on day %d.' "${subjects[$1 % ${#subjects[@]}]}" "$2" "$1" \
        "${details[$1 % ${#details[@]}]}" "$2" "$(($1 % 28 + 1))"
}

# An export-format file of one group; shown is true or false. Colours and font are left out, so
# the items get the defaults.
write_import() { # file, shown
    local i x y
    {
        printf '{"groups":[{"name":"Notes","items":[\n'
        for ((i = 0; i < notes; i++)); do
            x=$((i % columns * cell_width + 4))
            y=$(((i / columns) * cell_height + 4))
            [ "$i" -gt 0 ] && printf ',\n'
            printf '{"title":"Note %d","message":"%s","noteShown":%s,"noteRect":[%d,%d,%d,%d]}' \
                "$((i + 1))" "$(note_text "$i" '\r\n')" "$2" "$x" "$((y + strip))" "$((x + cell_width - 8))" \
                "$((y + cell_height - 8))"
        done
        printf '\n]}]}\n'
    } >"$1"
}

cli_in() { # folder, arguments...
    local dir=$1
    shift
    XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" "$bin/quorvalen-cli" --data-dir "$dir/data/accounts" \
        "$@" </dev/null
}

# An account folder of NOTES items through the real command-line tool, its first group removed.
make_account() { # folder, shown
    local dir=$1 first
    mkdir -p "$dir/config" "$dir/data"
    write_import "$work/import.json" "$2"
    cli_in "$dir" account new Notes >/dev/null
    first=$(cli_in "$dir" groups Notes)
    cli_in "$dir" import Notes "$work/import.json" >/dev/null
    cli_in "$dir" group remove Notes "$first" >/dev/null
}

# xpad keeps one "info-" file (place, size, content file) and one "content-" file per pad in its
# config folder. An existing default-style (empty: every default) tells it this is not its first
# start, which would open its help window.
make_xpad_notes() { # folder, count
    local pads="$1/config/xpad" i name x y
    mkdir -p "$pads"
    : >"$pads/default-style"
    for ((i = 0; i < $2; i++)); do
        name=$(printf 'note%02d' "$i")
        x=$((i % columns * cell_width + 4))
        y=$(((i / columns) * cell_height + 4))
        printf 'width %d\nheight %d\nx %d\ny %d\n' "$((cell_width - 8))" "$((cell_height - 8 - strip))" "$x" \
            "$((y + strip))" >"$pads/info-$name"
        printf 'follow_font 1\nfollow_color 1\nsticky 0\nhidden 0\ncontent content-%s\n' "$name" >>"$pads/info-$name"
        note_text "$i" $'\n' >"$pads/content-$name"
    done
}

make_account "$work/quorvalen-notes" true
make_account "$work/quorvalen-none" false
make_xpad_notes "$work/xpad-notes" "$notes"
make_xpad_notes "$work/xpad-none" 0
mkdir -p "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"

# -- One measurement: a fresh copy of the prepared folders, so that what the last run saved does
# not count. Caches are kept between runs, as on a desktop.
measure() { # program, prepared folder, count, wait_ms
    local program=$1 prepared=$2 count=$3 wait_ms=$4 line
    local class=quorvalen type=_NET_WM_WINDOW_TYPE_UTILITY command=("$bin/quorvalen" "$work/run/data/accounts/Notes")
    if [ "$program" = xpad ]; then
        class=xpad type=_NET_WM_WINDOW_TYPE_NORMAL command=(xpad --no-new)
    fi
    rm -rf "$work/run"
    cp -a "$prepared" "$work/run"
    line=$(XDG_CONFIG_HOME="$work/run/config" XDG_DATA_HOME="$work/run/data" XDG_CACHE_HOME="$work/cache" \
        XDG_RUNTIME_DIR="$work/runtime" python3 "$watch" --class "$class" --type "$type" --count "$count" \
        --wait-ms "$wait_ms" --settle-ms "$settle_ms" -- "${command[@]}" 2>>"$work/$program.log") || true
    echo "$program, $count notes: $line"
    echo "$line" >>"$work/$program-$count.txt"
}

# The middle value of the numbers given by a field ("rss_kb") of a results file; "-" without any.
median() { # file, field
    sed -n "s/.*$2=\([0-9][0-9]*\).*/\1/p" "$1" 2>/dev/null | sort -n \
        | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
                                   else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

programs=(quorvalen)
if [ $with_xpad = 1 ]; then
    programs+=(xpad)
fi
echo "== $runs runs each with $notes notes, DISPLAY=$DISPLAY (Xvfb 1280x800x24, openbox)"
# Turn about, so that other work on the machine weighs on both alike.
for ((run = 1; run <= runs; run++)); do
    measure quorvalen "$work/quorvalen-notes" "$notes" 0
    if [ $with_xpad = 1 ]; then
        measure xpad "$work/xpad-notes" "$notes" 0
    fi
done
# Without notes, each program runs as long as it took to map its notes, then settles as before.
for ((run = 1; run <= runs; run++)); do
    for program in "${programs[@]}"; do
        mapped=$(median "$work/$program-$notes.txt" mapped_ms)
        [ "$mapped" = - ] && mapped=2000
        if [ "$program" = xpad ]; then
            measure xpad "$work/xpad-none" 0 "${mapped%.*}"
        else
            measure quorvalen "$work/quorvalen-none" 0 "${mapped%.*}"
        fi
    done
done

echo
echo "== Medians of $runs runs (targets for Quorvalen: all notes mapped < 500 ms, peak < 80 MB, a few hundred KB a note)"
# The first run of each program is also shown apart: the first GTK program on a new display finds
# out which visuals support OpenGL, which takes memory, and later ones read the answer.
printf '%-10s %16s %20s %14s %16s %14s %12s\n' program "first note (ms)" "$notes notes mapped (ms)" "peak RSS (MB)" \
    "no notes (MB)" "per note (KB)" "run 1 (MB)"
status=0
for program in "${programs[@]}"; do
    results="$work/$program-$notes.txt"
    first=$(median "$results" first_ms)
    mapped=$(median "$results" mapped_ms)
    with=$(median "$results" rss_kb)
    without=$(median "$work/$program-0.txt" rss_kb)
    once=$(head -n 1 "$results" | sed -n 's/.*rss_kb=\([0-9][0-9]*\).*/\1/p')
    if [ "$mapped" = - ] || [ "$with" = - ] || [ "$without" = - ]; then
        status=1
    fi
    echo "$program $first $mapped $with $without ${once:--}" | awk -v n="$notes" '
        function mb(kb) { return kb == "-" ? "-" : sprintf("%.1f", kb / 1024) }
        { printf "%-10s %16s %20s %14s %16s %14s %12s\n", $1, $2, $3, mb($4), mb($5),
              ($4 == "-" || $5 == "-" ? "-" : sprintf("%.0f", ($4 - $5) / n)), mb($6) }'
done
if [ $status != 0 ]; then
    echo "Some runs gave no figure. What the programs wrote:" >&2
    tail -n 20 "$work"/*.log >&2 || true
fi
exit $status

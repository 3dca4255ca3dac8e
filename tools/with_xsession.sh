#!/usr/bin/env bash
# Runs a program (a test, a benchmark) in a private X session (Xvfb and openbox), so it never maps
# windows on the user's display. Where Xvfb or openbox is missing, the program runs without a
# display and its X tests skip.
set -u
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
    unset DISPLAY
    exec "$@"
fi
dir="$(mktemp -d)"
pids=""
stop() {
    local pid
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    for pid in $pids; do wait "$pid" 2>/dev/null; done
    rm -rf "$dir"
}
trap stop EXIT
# Xvfb picks a free display and writes its number, so tests running at once do not collide.
mkfifo "$dir/displayfd"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$dir/displayfd" >"$dir/xvfb.log" 2>&1 &
pids="$!"
if ! read -r -t 10 number <"$dir/displayfd"; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"
# The system's openbox settings, not the user's; the test waits until openbox manages the screen.
XDG_CONFIG_HOME="$dir" XDG_CACHE_HOME="$dir" openbox --sm-disable >"$dir/openbox.log" 2>&1 &
pids="$pids $!"
QUORVALEN_TEST_XSESSION=1 "$@"

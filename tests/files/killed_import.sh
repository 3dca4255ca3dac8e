#!/usr/bin/env bash
# Imports killed with kill -9 at many moments land whole or not at all: afterwards the account holds
# every imported item or none of them, in every group, and a new import into a new account is
# possible where a killed one left nothing.
# Usage: killed_import.sh CLI_BINARY
set -u
cli="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
. "$(cd "$(dirname "$0")" && pwd)/../support/check.sh"
mkdir -p "$dir/config" "$dir/run"
chmod 700 "$dir/run"
export XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/run" HOME="$dir"
data="$dir/data"

# Three groups of 4,000 items: a few tenths of a second of writing, to be cut at many points.
/usr/bin/python3 - "$dir/items.json" <<'PY' || exit 1
import json, sys
groups = [{"name": name, "items": [{"title": "%s %d" % (name, i), "message": "m" * 100} for i in range(4000)]}
          for name in ("Work", "Home", "Later")]
json.dump({"account": "Copy", "groups": groups}, open(sys.argv[1], "w"))
PY
"$cli" --data-dir "$data" account new Home >/dev/null || exit 1
count() { # account: the number of imported items it holds ("Work 12", "Home 7", ...)
    "$cli" --data-dir "$data" items "$1" 2>/dev/null | grep -cE ' (Work|Home|Later) [0-9]+ '
}
baseline=$(count Home)
mixed=0
landed=0
for trial in $(seq 0 19); do
    "$cli" --data-dir "$data" import Home "$dir/items.json" >/dev/null 2>&1 &
    pid=$!
    # From at once to well past the end of the writing (about 0.1 s), spread over the trials.
    delay=$(printf '0.%03d' $((trial * 15)))
    sleep "$delay"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    now=$(count Home)
    if [ $(((now - baseline) % 12000)) != 0 ]; then
        echo "trial $trial: $((now - baseline)) items arrived"
        mixed=$((mixed + 1))
    fi
    [ "$now" != "$baseline" ] && landed=$((landed + 1))
    baseline=$now
    # Into a new account: after the kill it is whole, or there is none and a new import makes it.
    "$cli" --data-dir "$data" import Copy "$dir/items.json" >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    copied=$(count Copy)
    if [ "$copied" != 12000 ]; then
        if ! "$cli" --data-dir "$data" import Copy "$dir/items.json" >/dev/null 2>"$dir/err" || [ "$(count Copy)" != 12000 ]; then
            echo "trial $trial: the new account holds $copied items and a new import did not make it whole"
            cat "$dir/err"
            mixed=$((mixed + 1))
        fi
    fi
    rm -rf "$data/Copy"
done
check "every killed import landed whole or not at all" test "$mixed" = 0
echo "$landed of 20 killed imports had landed"
exit $((failures > 0))

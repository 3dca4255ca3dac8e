#!/usr/bin/env bash
# Other programs' tasks and our own fields through a real server started here on loopback (Radicale
# or Xandikos), with another task program played by python3-caldav:
#  - a first sync of texts with white space at their ends (which Radicale strips) makes no conflicts;
#  - one change of ours to each kind of task another program writes leaves its other lines as they were;
#  - every field of ours goes from device A through the server to device B, and survives the other
#    program's edit.
# Usage: peer_tasks.sh CLI_BINARY radicale|xandikos. Skips (77) without the server or python3-caldav.
set -u
cli="$1"
kind="$2"
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3 # Debian's modules; the python3 first on PATH may not see them
if ! "$python" -c "import caldav" 2>/dev/null; then
    echo "skipped: python3-caldav is not installed"
    exit 77
fi
. "$here/dav_servers.sh"
. "$here/../../support/check.sh"
case "$kind" in
radicale | xandikos) dav_available "$kind" || { echo "skipped: $kind is not installed"; exit 77; } ;;
*) echo "usage: peer_tasks.sh CLI radicale|xandikos"; exit 2 ;;
esac
dir="$(mktemp -d)"
cleanup() {
    dav_stop
    rm -rf "$dir"
}
trap cleanup EXIT
dav_start "$kind" "$dir/server" || exit 1
url="$dav_url"

device() { # name, then the command line's arguments
    local name="$1"
    shift
    XDG_CONFIG_HOME="$dir/$name/config" XDG_DATA_HOME="$dir/$name/data" TZ=Europe/Berlin "$cli" "$@"
}
sync_device() { echo pw | device "$1" sync Me --password-stdin; }
peer() { "$python" "$here/peer_device.py" "$url" anna "$@"; }
# The items of a group as JSON lines, by title, with every field but those a device gives itself.
fields() { # device, group
    device "$1" export Me | "$python" -c '
import json, sys
for g in json.load(sys.stdin)["groups"]:
    if g["name"] == sys.argv[1]:
        for i in sorted(g["items"], key=lambda i: i["title"]):
            i.pop("id"); i.pop("created")
            print(json.dumps(i, sort_keys=True))' "$2"
}

for name in a b; do
    device "$name" account new Me >/dev/null
done

# Texts with white space at their ends and bare carriage returns, sent with the group in one request.
"$python" -c '
import json, random
random.seed(7)
blanks = [" ", "  ", "\t", "\r", " \r\n", "\n"]
items = [{"title": "task %d%s" % (n, random.choice(["", " "])),
          "message": random.choice(["", " "]) + "note %d" % n + random.choice(blanks) + random.choice(["", "x\ry"])}
         for n in range(200)]
print(json.dumps({"account": "Me", "groups": [{"name": "Work", "items": items}]}))' >"$dir/blanks.json"
device a import Me "$dir/blanks.json" >/dev/null
echo pw | device a sync Me --server "$url" --user anna --password-stdin >"$dir/out" 2>&1
check "first sync" grep -q "0 conflicts" "$dir/out"
check "white space the server stripped makes no conflict" \
    [ "$(sync_device a 2>&1)" = "sync: 0 sent, 0 received, 0 deleted, 0 conflicts" ]
echo pw | device b sync Me --server "$url" --user anna --password-stdin >"$dir/out" 2>&1
check "the second device makes no conflict either" grep -q "0 conflicts" "$dir/out"
check "and no conflict copy anywhere" bash -c "! grep -rqa 'conflict copy' '$dir/a/data' '$dir/b/data'"

# One change of ours to each kind of task another program writes.
peer put-table Work
sync_device a >"$dir/out" 2>&1
check "the other program's tasks arrive" grep -q "received" "$dir/out"
peer snapshot Work "$dir/before.json"
device a ical export Me Work >"$dir/export.ics"
"$python" "$here/peer_device.py" - - plan "$dir/export.ics" "$dir/changed.ics"
device a ical import Me Work "$dir/changed.ics" >/dev/null
sync_device a >"$dir/out" 2>&1
check "our changes go to the server without conflicts" grep -q " 0 conflicts" "$dir/out"
peer check Work "$dir/before.json" >"$dir/check" 2>&1
check "each change leaves every other line of the task as it was" grep -q " 0 failures" "$dir/check"
grep -q " 0 failures" "$dir/check" || cat "$dir/check"
check "a pass after the changes moves nothing" \
    [ "$(sync_device a 2>&1)" = "sync: 0 sent, 0 received, 0 deleted, 0 conflicts" ]

# Every field of ours, from device A through the server to device B.
device a group add Me Mine >/dev/null
"$python" -c '
import json
font = {"height": -19, "width": 0, "escapement": 0, "orientation": 0, "weight": 700, "italic": 1, "underline": 0,
        "strikeOut": 0, "charSet": 0, "outPrecision": 0, "clipPrecision": 0, "quality": 0, "pitchAndFamily": 0,
        "faceName": "DejaVu Serif"}
base = {"priority": 2, "message": "m", "done": False}
def reminder(**kw):
    r = {"dueTime": 1805000000, "lead": 0, "displayMessage": True, "playSound": True, "email": False,
         "showNote": False, "enabled": False, "repeat": 0}
    r.update(kw)
    return r
cases = {
    "priority none": {"priority": 0}, "priority high": {"priority": 3}, "priority low": {"priority": 1},
    "done": {"done": True}, "no due": {"reminder": reminder(dueTime=0)},
    "all-day due": {"reminder": reminder(dueTime=1805065199)},
    "reminder lead and sound": {"reminder": reminder(enabled=True, lead=5400, playSound=False)},
    "reminder off keeps lead": {"reminder": reminder(lead=600, playSound=False)},
    "e-mail": {"reminder": reminder(enabled=True, email=True)},
    "show note, no message": {"reminder": reminder(enabled=True, showNote=True, displayMessage=False)},
    "daily": {"reminder": reminder(enabled=True, repeat=1)}, "weekly": {"reminder": reminder(repeat=2)},
    "monthly": {"reminder": reminder(repeat=3)}, "yearly": {"reminder": reminder(repeat=4)},
    "colours": {"backgroundColour": 0x336699, "textColour": 0xFFFFFF}, "font": {"font": font},
    "note place and shown": {"noteRect": [-40, 10, 300, 220], "noteShown": True},
    "always on top": {"alwaysOnTop": True}, "QuickList": {"inQuickList": True},
}
items = []
for title, change in cases.items():
    item = dict(base, title=title, reminder=reminder())
    item.update(change)
    items.append(item)
print(json.dumps({"account": "Me", "groups": [{"name": "Mine", "items": items}]}))' >"$dir/mine.json"
device a import Me "$dir/mine.json" >/dev/null
sync_device a >/dev/null 2>&1
sync_device b >/dev/null 2>&1
fields a Mine >"$dir/a.fields"
fields b Mine >"$dir/b.fields"
check "every field of ours arrives on device B as it left device A" \
    bash -c "[ \$(wc -l <'$dir/a.fields') = 19 ] && diff '$dir/a.fields' '$dir/b.fields'"
peer rename Mine
sync_device a >/dev/null 2>&1
sync_device b >/dev/null 2>&1
fields a Mine | sed 's/ (renamed)//' >"$dir/a.renamed"
fields b Mine | sed 's/ (renamed)//' >"$dir/b.renamed"
check "the other program's edit arrives" [ "$(fields b Mine | grep -c '(renamed)')" = 19 ]
check "and leaves our fields as they were on both devices" \
    bash -c "diff '$dir/a.fields' '$dir/a.renamed' && diff '$dir/a.fields' '$dir/b.renamed'"
idle_a="$(sync_device a 2>&1)"
idle_b="$(sync_device b 2>&1)"
check "then both devices are idle" [ "$idle_a$idle_b" = "sync: 0 sent, 0 received, 0 deleted, 0 conflictssync: 0 sent, 0 received, 0 deleted, 0 conflicts" ]
[ "$failures" = 0 ]

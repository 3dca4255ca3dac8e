#!/usr/bin/env bash
# Our devices beside real CalDAV clients on one server started here on loopback: group renames both
# ways, a task list made by vdirsyncer and todoman (a calendar without a name, which some servers
# report by its path), a calendar of events only. Skips (77) without the server; the parts that
# need vdirsyncer and todoman or python3-caldav skip with a reason when those are missing.
# Usage: dav_clients.sh radicale|xandikos CLI_BINARY
set -u
kind="$1"
cli="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/dav_servers.sh"
. "$here/../../support/check.sh"
python="$dav_python"
if ! dav_available "$kind"; then
    echo "skipped: $kind is not installed"
    exit 77
fi
dir="$(mktemp -d)"
cleanup() {
    dav_stop
    rm -rf "$dir"
}
trap cleanup EXIT
dav_start "$kind" "$dir/server" || exit 1
url="$dav_url"
have_caldav=false
"$python" -c "import caldav" 2>/dev/null && have_caldav=true
have_todoman=false
command -v vdirsyncer >/dev/null && command -v todoman >/dev/null && have_todoman=true

device() { # name, then the command line's arguments
    local name="$1"
    shift
    XDG_CONFIG_HOME="$dir/$name/config" XDG_DATA_HOME="$dir/$name/data" "$cli" "$@"
}
sync_device() { # name: the pass's output in $dir/out-NAME, its status returned
    echo pw | device "$1" sync Me --password-stdin >"$dir/out-$1" 2>&1
}
groups_of() { device "$1" groups Me | sort | paste -sd,; }
titles_in() { # device, group: "title" or "title|done" per item, sorted
    device "$1" export Me | "$python" -c '
import json, sys
print(",".join(sorted(i["title"] + ("|done" if i["done"] else "")
                      for g in json.load(sys.stdin)["groups"] if g["name"] == sys.argv[1] for i in g["items"])))' "$2"
}
other() { "$python" "$here/caldav_device.py" "$url" anna "$@"; }
has_group() { groups_of "$1" | tr , '\n' | grep -qx "$2"; }
lacks_group() { ! has_group "$@"; }
holds() { [ "$(titles_in "$1" "$2")" = "$3" ]; } # device, group, titles

SECONDS=0
for name in a b; do
    device "$name" account new Me >/dev/null
    device "$name" group add Me Work >/dev/null
done
device a add Me Work --title alpha >/dev/null
echo pw | device a sync Me --server "$url" --user anna --password-stdin >"$dir/out-a" 2>&1
check "first sync" grep -q "^sync: " "$dir/out-a"
echo pw | device b sync Me --server "$url" --user anna --password-stdin >"$dir/out-b" 2>&1
check "the second device gets the task" [ "$(titles_in b Work)" = alpha ]

# A group renamed here renames its collection; one renamed by another program renames the group.
device a group rename Me Work Office >/dev/null
check "a pass after a rename here succeeds" sync_device a
sync_device b
check "the other device follows the rename" holds b Office alpha
if $have_caldav; then
    check "the collection on the server has the new name" grep -qx Office <<<"$(other names)"
    other rename Office "Errands list"
    sync_device a
    check "a collection renamed by another client renames the group" holds a "Errands list" alpha
    check "the group's old name is gone" lacks_group a Office
    sync_device b
    check "and on the other device, with the same task" holds b "Errands list" alpha
    sync_device a
    check "the devices agree: an idle pass moves nothing" grep -qx "sync: 0 sent, 0 received, 0 deleted, 0 conflicts" "$dir/out-a"

    # A calendar of events only is no group; one of our own tasks added by the other client arrives.
    other events Meetings
    other add "Errands list" "from caldav"
    sync_device a
    check "a calendar of events only becomes no group" lacks_group a Meetings
    check "a task from the other client arrives" holds a "Errands list" "alpha,from caldav"
else
    echo "skipped: renames by another client and calendars of events (python3-caldav is not installed)"
fi

if $have_todoman; then
    # vdirsyncer keeps a folder of task files in step with the server; todoman edits those files.
    mkdir -p "$dir/vdir/local/phone" "$dir/vdir/status" "$dir/todoman"
    cat >"$dir/vdir/config" <<EOF
[general]
status_path = "$dir/vdir/status/"

[pair phone]
a = "phone_local"
b = "phone_remote"
collections = ["phone"]

[storage phone_local]
type = "filesystem"
path = "$dir/vdir/local/"
fileext = ".ics"

[storage phone_remote]
type = "caldav"
url = "$url"
username = "anna"
password = "pw"
EOF
    cat >"$dir/todoman/config.py" <<EOF
path = "$dir/vdir/local/*"
date_format = "%Y-%m-%d"
time_format = "%H:%M"
default_list = "phone"
EOF
    vds() { vdirsyncer -c "$dir/vdir/config" "$@" >>"$dir/vdirsyncer.log" 2>&1; }
    todo() { XDG_CONFIG_HOME="$dir" todoman --config "$dir/todoman/config.py" "$@"; }
    yes | vdirsyncer -c "$dir/vdir/config" discover >>"$dir/vdirsyncer.log" 2>&1
    check "vdirsyncer makes the list on the server" [ "${PIPESTATUS[1]}" = 0 ]
    todo new "from todoman" >/dev/null 2>>"$dir/todoman.log"
    check "vdirsyncer sends todoman's task" vds sync
    sync_device a
    # The list has no name of its own; our group is named after it, and the pass says how.
    group="$(groups_of a | tr , '\n' | grep -x 'phone\|phone (2)\|anna-phone' | head -1)"
    check "the list becomes a group with todoman's task" holds a "${group:-phone}" "from todoman"
    if [ "$kind" = radicale ]; then
        check "the pass says the list's name was made usable" grep -q "has a name a group cannot have" "$dir/out-a"
    fi
    id="$(device a export Me | "$python" -c '
import json, sys
print(next(i["id"] for g in json.load(sys.stdin)["groups"] if g["name"] == sys.argv[1] for i in g["items"]))' "$group")"
    device a done Me "$group" "$id" >/dev/null
    sync_device a
    vds sync
    todo --porcelain list --status ANY >"$dir/todos.json" 2>>"$dir/todoman.log"
    check "todoman sees the task done here" "$python" -c '
import json, sys
tasks = json.load(open(sys.argv[1]))
sys.exit(not (len(tasks) == 1 and tasks[0]["summary"] == "from todoman" and tasks[0]["completed"]))' "$dir/todos.json"
else
    echo "skipped: a list of vdirsyncer and todoman (vdirsyncer or todoman is not installed)"
fi

if [ "$failures" != 0 ]; then
    for f in "$dir"/out-* "$dir/vdirsyncer.log" "$dir/todoman.log" "$dir/server/$kind.log"; do
        [ -f "$f" ] && { echo "== $f"; tail -20 "$f"; }
    done
fi
echo "took $SECONDS s"
[ "$failures" = 0 ]

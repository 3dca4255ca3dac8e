#!/usr/bin/env bash
# Logout with a full disk: the desktop program runs on an account in a small tmpfs, the disk fills
# up, an item arrives, and SIGTERM comes. The program must end without asking anything, keep what
# it could not save in a recovery copy under $XDG_STATE_HOME, and leave the account as last saved.
# Needs root (for the mount); skips (77) without.
# Usage: full_disk_logout.sh DESKTOP_BINARY CLI_BINARY
set -u
desktop="$1"
cli="$2"
if [ "$(id -u)" != 0 ]; then
    echo "skipped: needs root to mount a small file system"
    exit 77
fi
dir="$(mktemp -d)"
data="$dir/data"
pid=""
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    mountpoint -q "$data" && umount "$data"
    rm -rf "$dir"
}
trap cleanup EXIT
. "$(cd "$(dirname "$0")" && pwd)/../support/check.sh"
mkdir -p "$data" "$dir/config/Kestrin" "$dir/state" "$dir/run" "$dir/tmp"
chmod 700 "$dir/run"
if ! mount -t tmpfs -o size=2m tmpfs "$data" 2>/dev/null; then
    echo "skipped: no tmpfs can be mounted here"
    exit 77
fi
export XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" XDG_RUNTIME_DIR="$dir/run" HOME="$dir" \
    TMPDIR="$dir/tmp" QT_QPA_PLATFORM=offscreen
# No port taken (other tests may hold it) and no tip of the day.
printf '[Preferences]\nNetwork\\NoNetwork=1\n[Tip]\nStartUp=0\n' >"$dir/config/Kestrin/Quorvalen.conf"
"$cli" --data-dir "$data" account new Home >/dev/null || exit 1

"$desktop" --data-dir "$data" "$data/Home" >"$dir/log" 2>&1 &
pid=$!
# Ready once it answers later starts (its socket is in TMPDIR).
for _ in $(seq 200); do
    [ -n "$(find "$dir/tmp" -type s -name 'quorvalen-*' 2>/dev/null)" ] && break
    sleep 0.05
done
dd if=/dev/zero of="$data/filler" bs=4k status=none 2>/dev/null # until the disk is full
"$desktop" --data-dir "$data" sticky || exit 1                   # an item made now, not yet saved

kill -TERM "$pid"
ended=no
for _ in $(seq 200); do
    if ! kill -0 "$pid" 2>/dev/null; then ended=yes; break; fi
    sleep 0.05
done
wait "$pid"
status=$?
pid=""
check "SIGTERM ends the program within ten seconds, asking nothing" test "$ended" = yes
check "it ends with exit code 0" test "$status" = 0
check "the log says where the unsaved changes are" grep -q "kept in $dir/state/Kestrin/Quorvalen/Home" "$dir/log"
copy="$dir/state/Kestrin/Quorvalen/Home"
check "the recovery copy is private" test "$(stat -c %a "$copy")" = 700

# The command line on the full disk says why it could not save, and an import changes nothing.
"$cli" --data-dir "$data" add Home "Things To Do" --title "more" 2>"$dir/add.err"
status=$?
check "add on a full disk fails" test "$status" = 1
check "add says why" grep -qF 'These groups could not be saved (the disk is full): "Things To Do".' "$dir/add.err"
printf '{"groups":[{"name":"Things To Do","items":[{"title":"imported"}]},{"name":"New","items":[]}]}' >"$dir/in.json"
"$cli" --data-dir "$data" import Home "$dir/in.json" 2>"$dir/import.err"
status=$?
check "import on a full disk fails" test "$status" = 1
check "import says nothing was saved and why" \
    grep -qF 'Nothing was saved (the disk is full); the account is as it was before.' "$dir/import.err"
rm -f "$data/filler"
check "the import left nothing" test -z "$(find "$data/Home" -name 'New.grp*' -o -name '*.tmp' -o -name .replacing)"
# The new item's title is "To Do", in the group "Things To Do" beside the welcome item.
titled_to_do() { # data folder: whether its account Home has an item titled "To Do"
    "$cli" --data-dir "$1" items Home | grep -qE '^Things To Do +[0-9]+ +To Do( |$)'
}
check "the copy holds the item made before the end" titled_to_do "$dir/state/Kestrin/Quorvalen"
last_saved() { ! titled_to_do "$data"; }
check "the account is as last saved" last_saved
[ "$failures" = 0 ] || cat "$dir/log"
exit $((failures > 0))

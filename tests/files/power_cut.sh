#!/usr/bin/env bash
# A power cut right after a save: the command line saves into an xfs image on a loop device, another
# file of that file system is synced (desktops do that all the time, and it commits the file
# system's log), and the image is copied as the disk held it at that moment. The copy, mounted as
# after a reboot, must hold every item. Needs root, loop devices and mkfs.xfs; skips (77) without.
# Usage: power_cut.sh CLI_BINARY
set -u
cli="$1"
if [ "$(id -u)" != 0 ] || ! command -v mkfs.xfs >/dev/null || ! command -v losetup >/dev/null; then
    echo "skipped: needs root, losetup and mkfs.xfs (xfsprogs)"
    exit 77
fi
dir="$(mktemp -d)"
mnt="$dir/mnt"
cleanup() {
    mountpoint -q "$mnt" && umount "$mnt"
    rm -rf "$dir"
}
trap cleanup EXIT
. "$(cd "$(dirname "$0")" && pwd)/../support/check.sh"
mkdir -p "$mnt" "$dir/config" "$dir/run"
chmod 700 "$dir/run"
export XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/run" HOME="$dir"
# xfs needs 300 MB at least; the image is sparse, so it takes only what is written.
truncate -s 300M "$dir/disk.img" && mkfs.xfs -q "$dir/disk.img" || exit 1
if ! mount -o loop "$dir/disk.img" "$mnt" 2>/dev/null; then
    echo "skipped: loop devices cannot be mounted here"
    exit 77
fi
data="$mnt/data"

# 2,000 items in one group, then one more added as a command of its own.
/usr/bin/python3 - "$dir/items.json" <<'PY' || exit 1
import json, sys
items = [{"title": "item %d" % i, "message": "x" * 100} for i in range(2000)]
json.dump({"account": "Home", "groups": [{"name": "Work", "items": items}]}, open(sys.argv[1], "w"))
PY
"$cli" --data-dir "$data" import Home "$dir/items.json" >/dev/null || exit 1
sync -f "$mnt" # the import is on disk; the cut comes after the next save
"$cli" --data-dir "$data" add Home Work --title "the last one" >/dev/null || exit 1
dd if=/dev/zero of="$mnt/other" bs=4k count=1 conv=fsync status=none || exit 1
cp --sparse=always "$dir/disk.img" "$dir/after-cut.img" || exit 1
umount "$mnt"

# The copy is mounted where the disk was, as after a reboot (xfs replays its log).
mount -o loop "$dir/after-cut.img" "$mnt" || exit 1
items="$("$cli" --data-dir "$data" items Home Work 2>"$dir/err")"
status=$?
check "the account opens after the cut" test "$status" = 0
check "every item is there" test "$(printf '%s\n' "$items" | grep -c 'item [0-9]')" = 2000
check "the item added last is there" grep -q "the last one" <<<"$items"
check "no file is empty" test -z "$(find "$data/Home" -type f -empty ! -name .lock)"
[ "$failures" = 0 ] || cat "$dir/err"
exit $((failures > 0))

#!/usr/bin/env bash
# Runs a program beside an Avahi daemon of its own: a private network namespace (a veth pair with an
# address of ours), a private D-Bus system bus and a private /run, so it never meets the machine's
# daemon or network, and everything it started ends with it. Needs root, unshare, ip, dbus-daemon and
# avahi-daemon; where one is missing the program runs without a daemon and its daemon tests skip.
set -u
usable() {
    local tool
    [ "$(id -u)" -eq 0 ] || return 1
    for tool in unshare ip dbus-daemon avahi-daemon; do
        command -v "$tool" >/dev/null || return 1
    done
    unshare --net --mount --pid --fork --mount-proc true 2>/dev/null
}
if [ "${QUORVALEN_AVAHI_INSIDE:-}" != 1 ]; then
    if usable; then
        QUORVALEN_AVAHI_INSIDE=1 exec unshare --net --mount --pid --fork --mount-proc "$0" "$@"
    fi
    exec "$@"
fi

# Inside the namespaces: this shell is the first process, so whatever is left ends when it does.
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mount -t tmpfs tmpfs /run
mkdir -p /run/avahi-daemon
ip link set lo up
ip link add qv0 type veth peer name qv1
ip link set qv1 up
ip link set qv0 multicast on up
ip addr add 10.213.0.1/24 dev qv0

cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
cat >"$dir/avahi.conf" <<CONF
[server]
host-name=quorvalen-test
use-ipv4=yes
use-ipv6=no
allow-interfaces=qv0
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
dbus-daemon --config-file="$dir/bus.conf" --fork >/dev/null
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/bus"
# The tests stop and start the daemon with these to see the program follow it.
export QUORVALEN_TEST_AVAHI_START="avahi-daemon -f $dir/avahi.conf --no-drop-root --no-chroot --no-rlimits -D"
export QUORVALEN_TEST_AVAHI_STOP="avahi-daemon -k"
$QUORVALEN_TEST_AVAHI_START 2>"$dir/avahi.log"
for _ in $(seq 50); do
    avahi-daemon --check 2>/dev/null && break
    sleep 0.1
done
if ! avahi-daemon --check 2>/dev/null; then
    echo "avahi-daemon did not start:" >&2
    cat "$dir/avahi.log" >&2
    exit 1
fi
QUORVALEN_TEST_AVAHI=1 "$@"

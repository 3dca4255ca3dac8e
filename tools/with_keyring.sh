#!/usr/bin/env bash
# Runs a program with a private D-Bus session bus and an unlocked keyring of its own, with HOME in a
# throw-away folder so the user's keyring is never touched. Where dbus-run-session or
# gnome-keyring-daemon is missing the program runs as it is and its keyring tests skip.
# Usage: with_keyring.sh FOLDER PROGRAM [ARGS...]
set -u
home="$1"
shift
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
    exec "$@"
fi
rm -rf "$home"
mkdir -p "$home"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
    # The unlock password only opens this throw-away keyring.
    printf "test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    "$@"' _ "$@"

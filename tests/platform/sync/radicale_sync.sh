#!/usr/bin/env bash
# Two devices (two data folders) and a phone (plain HTTP requests) keep one account in step through
# a Radicale server on loopback: edits on every side, a clash, the server going away, a wrong
# password, and the command line killed in the middle of a pass. Skips (77) without Radicale.
# Usage: radicale_sync.sh CLI_BINARY
set -u
cli="$1"
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3 # Debian's modules; the python3 first on PATH may not see them
if ! "$python" -c "import radicale" 2>/dev/null; then
    echo "skipped: Radicale is not installed"
    exit 77
fi
dir="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
. "$here/../../support/check.sh"
port="$("$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
url="http://127.0.0.1:$port/"
start_server() { # extra Radicale options
    "$python" -m radicale --server-hosts "127.0.0.1:$port" --storage-filesystem-folder "$dir/store" \
        --auth-type none "$@" >>"$dir/radicale.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        "$python" -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "Radicale did not start"; cat "$dir/radicale.log"; exit 1
}
stop_server() {
    kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; server_pid=""
}
device() { # name, then the command line's arguments
    local name="$1"
    shift
    XDG_CONFIG_HOME="$dir/$name/config" XDG_DATA_HOME="$dir/$name/data" "$cli" "$@"
}
sync_device() { # name
    echo pw | device "$1" sync Me --password-stdin
}
titles() { # name: "title" or "title|done" per item, sorted
    device "$1" export Me | "$python" -c '
import json, sys
data = json.load(sys.stdin)
print("\n".join(sorted(i["title"] + ("|done" if i["done"] else "") for g in data["groups"] for i in g["items"])))'
}
id_of() { # device, title
    device "$1" export Me | "$python" -c '
import json, sys
print(next(i["id"] for g in json.load(sys.stdin)["groups"] for i in g["items"] if i["title"] == sys.argv[1]))' "$2"
}
phone() { "$python" "$here/phone.py" "$url" anna "$@"; }
converged() {
    local a b s
    a="$(titles a)"; b="$(titles b)"; s="$(phone list)"
    [ "$a" = "$b" ] && [ "$a" = "$s" ] || { printf 'a:\n%s\nb:\n%s\nserver:\n%s\n' "$a" "$b" "$s"; return 1; }
}

SECONDS=0
start_server
for name in a b; do
    device "$name" account new Me >/dev/null
    device "$name" group add Me Work >/dev/null
done
device a add Me Work --title alpha >/dev/null
device a add Me Work --title beta >/dev/null
echo pw | device a sync Me --server "$url" --user anna --password-stdin >"$dir/out" 2>&1
check "first sync sends everything" grep -q "sync: 3 sent, 0 received, 0 deleted, 0 conflicts" "$dir/out"
check "the server and user are kept, the password is not" \
    bash -c "grep -q anna '$dir/a/data/Kestrin/Quorvalen/Me/Sync.conf' && ! grep -rq pw '$dir/a/data/Kestrin/Quorvalen/Me/'Sync.*"
echo pw | device b sync Me --server "$url" --user anna --password-stdin >/dev/null 2>&1
sync_device a >/dev/null
check "the second device merges with what is there" converged

# Edits everywhere: the phone renames alpha and adds a task, device b completes alpha (a clash) and
# deletes beta, device a adds gamma.
phone edit alpha "alpha (phone)"
phone add Work "from the phone"
device b done Me Work "$(id_of b alpha)" >/dev/null
device b delete Me Work "$(id_of b beta)" >/dev/null
device a add Me Work --title gamma >/dev/null
for _ in 1 2; do
    sync_device b >>"$dir/out-b" 2>&1
    sync_device a >/dev/null 2>&1
done
check "a clash keeps the server's version and a copy" grep -q "1 conflicts" "$dir/out-b"
check "devices and server converge after edits on every side" converged
on_server="$(phone list)"
check "nothing of the clash is lost" bash -c "grep -qx 'alpha (phone)' <<<'$on_server' && grep -qx 'alpha (conflict copy)|done' <<<'$on_server' && ! grep -qx beta <<<'$on_server'"

# A change from here keeps what the phone put into the task.
device a done Me Work "$(id_of a "from the phone")" >/dev/null
sync_device a >/dev/null 2>&1
phone raw "from the phone" >"$dir/raw"
check "a change keeps the phone's own properties" bash -c "grep -q CATEGORIES:Errands '$dir/raw' && grep -q STATUS:COMPLETED '$dir/raw'"

# A stale ETag: the phone changes gamma, and device a, whose state already holds the server's newest
# token, changes it too; the server refuses a's write (412) and the clash is decided in a second round.
sync_device b >/dev/null 2>&1
phone edit gamma "gamma (phone)"
token="$(phone token Work)"
"$python" - "$dir/a/data/Kestrin/Quorvalen/Me/Sync.state" "$token" <<'PY'
import sys
path, token = sys.argv[1], sys.argv[2]
lines = open(path).read().split("\n")
lines = ["\t".join(l.split("\t")[:3] + [token]) if l.startswith("C\tWork\t") else l for l in lines]
open(path, "w").write("\n".join(lines))
PY
device a done Me Work "$(id_of a gamma)" >/dev/null
sync_device a >"$dir/out" 2>&1
sync_device b >/dev/null 2>&1
check "a refused write (412) becomes a clash, decided at once" grep -q "1 conflicts" "$dir/out"
gammas="$(titles a | grep -c '^gamma')"
check "after the 412 both versions are kept" [ "$gammas" = 2 ]
check "after the 412 the devices converge" converged

# The server goes away between passes: a clean failure, nothing changed, then a normal pass.
before="$(titles a)"
stop_server
device a add Me Work --title "while away" >/dev/null
sync_device a >"$dir/out" 2>&1
status=$?
check "no server: exit 1 with a message" bash -c "[ $status = 1 ] && grep -q 'no answer' '$dir/out'"
check "no server: the items stay" [ "$(titles a)" = "$(printf '%s\nwhile away' "$before" | sort)" ]
start_server
sync_device a >/dev/null 2>&1 && sync_device b >/dev/null 2>&1
check "back again, the change goes through" converged

# Killed in the middle of a pass, by kill -9 of the command line and by the server stopping.
bulk() { # device, prefix, count: adds that many items in one go
    "$python" -c 'import json, sys
print(json.dumps({"account": "Me", "groups": [{"name": "Work", "items": [
    {"title": "%s %d" % (sys.argv[1], i)} for i in range(int(sys.argv[2]))]}]}))' "$2" "$3" | device "$1" import Me - >/dev/null
}
# The pass in the background is the program itself, so that kill and wait reach it.
background_sync() { # name: starts its pass, pid in $pass
    printf 'pw\n' >"$dir/pw"
    XDG_CONFIG_HOME="$dir/$1/config" XDG_DATA_HOME="$dir/$1/data" "$cli" sync Me --password-stdin \
        <"$dir/pw" >/dev/null 2>&1 &
    pass=$!
}
on_server() { # prefix: true once a task with it has reached the server
    phone list 2>/dev/null | grep -q "^$1 "
}
wait_for() { # command...: polls it for up to 30 s
    for _ in $(seq 600); do
        "$@" && return 0
        kill -0 "$pass" 2>/dev/null || { "$@"; return; }
        sleep 0.05
    done
    return 1
}
bulk a bulk 60
background_sync a
wait_for on_server bulk
kill -9 "$pass" 2>/dev/null
wait "$pass" 2>/dev/null
bulk b more 40
background_sync b
wait_for on_server more
stop_server
wait "$pass" 2>/dev/null
start_server
recovered=0
for _ in 1 2; do
    sync_device a >/dev/null 2>&1 || recovered=$((recovered + 1))
    sync_device b >/dev/null 2>&1 || recovered=$((recovered + 1))
done
check "the passes after a killed pass and a lost server succeed" [ "$recovered" = 0 ]
check "after a killed pass and a lost server everything arrives once" converged
check "no task twice" [ -z "$(phone list | grep -E '^(bulk|more) ' | uniq -d)" ]
idle="$(sync_device a 2>&1)"
check "an idle pass moves nothing" [ "$idle" = "sync: 0 sent, 0 received, 0 deleted, 0 conflicts" ]

# A group deleted on one device goes from the server and then from the other device, and stays
# gone; one that the other device changed meanwhile comes back everywhere with its tasks.
has_group() { # device, group
    device "$1" groups Me | grep -qx "$2"
}
lacks_group() { ! has_group "$@"; }
no_collection() { ! phone collections | grep -qx "$1"; }
for group in Trip Camp; do
    device a group add Me "$group" >/dev/null
    device a add Me "$group" --title "$group list" >/dev/null
done
sync_device a >/dev/null 2>&1 && sync_device b >/dev/null 2>&1
check "new groups reach the other device" [ "$(titles b | grep -c ' list$')" = 2 ]
device b done Me Camp "$(id_of b "Camp list")" >/dev/null
device a group remove Me Trip >/dev/null
device a group remove Me Camp >/dev/null
sync_device a >/dev/null 2>&1
check "a deleted group's collection leaves the server" no_collection Trip
sync_device b >/dev/null 2>&1
check "the other device lets an unchanged group go" lacks_group b Trip
check "a group changed there keeps its tasks" has_group b Camp
sync_device a >/dev/null 2>&1
sync_device a >/dev/null 2>&1
check "the deleted group does not come back" lacks_group a Trip
check "the changed group comes back" has_group a Camp
check "devices and server agree after the group deletions" converged
# The group Errands, first paired by name, is switched to the phone's list "Shopping": both lists'
# tasks end up in both, the old collection stays as it was, and the next pass moves nothing.
device a group add Me Errands >/dev/null
device a add Me Errands --title stamps >/dev/null
sync_device a >/dev/null 2>&1
shopping="$(phone mkcol Shopping)"
phone add Shopping bread
echo pw | device a sync Me --password-stdin --collection "errands=${url%/}$shopping" >"$dir/out" 2>&1
errands="$(device a export Me | "$python" -c '
import json, sys
print(",".join(sorted(i["title"] for g in json.load(sys.stdin)["groups"] if g["name"] == "Errands" for i in g["items"])))')"
check "a chosen collection is merged with the group" [ "$errands" = "bread,stamps" ]
check "the group's tasks reach the chosen collection" [ "$(phone list-in Shopping | paste -sd,)" = "bread,stamps" ]
check "the collection of the group's name stays as it was" [ "$(phone list-in Errands | paste -sd,)" = "stamps" ]
groups="$(device a export Me | "$python" -c 'import json, sys; print(",".join(g["name"] for g in json.load(sys.stdin)["groups"]))')"
check "the chosen collection becomes no group" [ -z "$(echo "$groups" | tr , '\n' | grep -x Shopping)" ]
check "the choice is kept in Sync.conf" grep -qF "$(printf 'collection\terrands\t%s' "${url%/}$shopping")" \
    "$dir/a/data/Kestrin/Quorvalen/Me/Sync.conf"
idle="$(sync_device a 2>&1)"
check "after the switch an idle pass moves nothing" [ "$idle" = "sync: 0 sent, 0 received, 0 deleted, 0 conflicts" ]
echo pw | device a sync Me --password-stdin --collection "Errands=http://elsewhere.example/x/" >"$dir/out" 2>&1
check "a collection on another host is refused" grep -q "not on the server" "$dir/out"

# A wrong password: 401, a clear message, no password in it.
stop_server
printf 'anna:right\n' >"$dir/users"
start_server --auth-type htpasswd --auth-htpasswd-filename "$dir/users" --auth-htpasswd-encryption plain
echo wrong-secret | device a sync Me --password-stdin >"$dir/out" 2>&1
status=$?
check "wrong password: exit 1 naming the refusal" bash -c "[ $status = 1 ] && grep -q 401 '$dir/out'"
check "wrong password: not shown" bash -c "! grep -q wrong-secret '$dir/out'"
device c account new Me >/dev/null
device c sync Me --server "$url" --user anna </dev/null >"$dir/out" 2>&1
status=$?
check "no password anywhere and no terminal: exit 1 at once" bash -c "[ $status = 1 ] && grep -q 'password-stdin' '$dir/out'"

echo "took $SECONDS s"
[ "$failures" = 0 ]

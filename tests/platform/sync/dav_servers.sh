# Sourced by the sync tests: start a CalDAV server on a free loopback port, wait until it answers, stop it.
#   dav_available KIND          0 if the server is installed (KIND: radicale or xandikos)
#   dav_start KIND DIR [ARGS]   serve a new store in DIR; sets dav_pid, dav_port and dav_url
#                               (the server's root), appends the server's output to DIR/KIND.log
#   dav_stop                    stop the server started last (the store stays for a restart)
# Radicale runs without authentication (any user and password are taken); Xandikos has no logins
# and serves one principal, /user/, with a calendar and an address book made on first start.
dav_python=/usr/bin/python3 # Debian's modules; the python3 first on PATH may not see them
dav_pid=""
dav_port=""
dav_url=""

dav_available() { # kind
    case "$1" in
    radicale) "$dav_python" -c "import radicale" 2>/dev/null ;;
    xandikos) command -v xandikos >/dev/null 2>&1 ;;
    *) return 1 ;;
    esac
}

dav_free_port() {
    "$dav_python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits until the server answers an HTTP request or its process ends; 60 s at most on a busy machine.
dav_wait_ready() { # pid port
    "$dav_python" - "$1" "$2" <<'PY'
import http.client, os, sys, time
pid, port = int(sys.argv[1]), int(sys.argv[2])
deadline = time.monotonic() + 60
while time.monotonic() < deadline:
    try:
        os.kill(pid, 0)
    except OSError:
        sys.exit(2)
    try:
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
        c.request("OPTIONS", "/")
        c.getresponse().read()
        sys.exit(0)
    except OSError:
        time.sleep(0.05)  # poll interval only: the exit above is on the answer itself
sys.exit(1)
PY
}

dav_start() { # kind dir [extra server arguments]
    local kind="$1" dir="$2"
    shift 2
    mkdir -p "$dir" || return 1
    [ -n "$dav_port" ] || dav_port="$(dav_free_port)" || return 1 # a restart keeps the port
    case "$kind" in
    radicale)
        "$dav_python" -m radicale --server-hosts "127.0.0.1:$dav_port" --storage-filesystem-folder "$dir/store" \
            --auth-type none "$@" >>"$dir/radicale.log" 2>&1 &
        dav_pid=$!
        ;;
    xandikos)
        xandikos --defaults -d "$dir/store" -l 127.0.0.1 -p "$dav_port" "$@" >>"$dir/xandikos.log" 2>&1 &
        dav_pid=$!
        ;;
    *)
        echo "dav_start: unknown server '$kind'" >&2
        return 1
        ;;
    esac
    dav_url="http://127.0.0.1:$dav_port/"
    if ! dav_wait_ready "$dav_pid" "$dav_port"; then
        echo "$kind did not start on port $dav_port:" >&2
        cat "$dir/$kind.log" >&2
        dav_stop
        return 1
    fi
}

dav_stop() {
    [ -n "$dav_pid" ] || return 0
    kill "$dav_pid" 2>/dev/null
    wait "$dav_pid" 2>/dev/null
    dav_pid=""
}

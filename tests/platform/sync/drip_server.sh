# Sourced by tests: start_drip_server DIR starts drip_server.py on a free loopback port, waits for
# the port it writes, and sets server_pid and url (the caller's cleanup stops it).
start_drip_server() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/drip_server.py" "$1/port" >"$1/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 200); do
        [ -s "$1/port" ] && break
        sleep 0.05
    done
    [ -s "$1/port" ] || { echo "the dripping server did not start"; return 1; }
    url="http://127.0.0.1:$(cat "$1/port")/"
}

# Sourced by the shell tests: check WHAT COMMAND... runs the command as a condition, says "ok" or
# "FAILED" with WHAT, and counts the failures in $failures for the script's exit status.
failures=0
check() {
    local what="$1"
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

#!/usr/bin/env bash
# Sets up, builds and runs Quorvalen on Debian 12.
#   tools/dev.sh run [ARGS]        install what is missing, build, start the desktop program
#   tools/dev.sh run --cli [ARGS]  the same, but run quorvalen-cli (default: --help)
#   tools/dev.sh test  install what is missing, build, run every test (also a sanitizer build of the core)
# BUILD_DIR (default: build) and JOBS (default: all cores) may be set in the environment.
set -euo pipefail

mode="${1:-run}"
shift || true
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
jobs="${JOBS:-$(nproc)}"

# qt6-svg-dev draws the program's own pictures; libqt6svg6 brings the plugins that draw SVG theme icons.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libqt6svg6 qt6-multimedia-dev libgtest-dev libgmock-dev libbenchmark-dev)
test_packages=(clang clang-format libclang-rt-14-dev)

install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

configure_and_build() {
    local dir="$1"; shift
    cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "$mode" in
run)
    install_missing "${build_packages[@]}"
    configure_and_build "$build"
    if [ "${1:-}" = "--cli" ]; then
        shift
        exec "$build/bin/quorvalen-cli" "${@:---help}"
    fi
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "No display here (DISPLAY is not set), so the desktop program cannot open its window." >&2
        echo "Run it in a graphical session, or try the command-line tool: tools/dev.sh run --cli ARGS" >&2
        echo >&2
        exec "$build/bin/quorvalen-cli" --help
    fi
    exec "$build/bin/quorvalen" "$@"
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    configure_and_build "$build"
    (cd "$build" && ctest --output-on-failure -j "$jobs")
    # The core once more under AddressSanitizer and UndefinedBehaviorSanitizer.
    configure_and_build "$build-asan" -DQUORVALEN_CORE_ONLY=ON -DQUORVALEN_SANITIZE=ON -DQUORVALEN_BUILD_BENCH=OFF
    (cd "$build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j "$jobs")
    ;;
*)
    echo "usage: tools/dev.sh run [--cli] [ARGS] | test" >&2
    exit 2
    ;;
esac

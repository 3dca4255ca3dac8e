#!/usr/bin/env bash
# Sets up, builds and runs Quorvalen on Debian 12.
#   tools/dev.sh run [ARGS]        install what is missing, build the two programs, start the desktop program
#   tools/dev.sh run --cli [ARGS]  the same, but run quorvalen-cli (default: --help)
#   tools/dev.sh deb   install what is missing, build, make the Debian package (build/quorvalen_*.deb)
#                      and check it with lintian
#   tools/dev.sh test  install what is missing, build, run every test (also a sanitizer build of the core)
#                      and end with one line counting both test runs
# BUILD_DIR (default: build) and JOBS (default: all cores) may be set in the environment. Builds go
# through ccache, except on CI (CI set), where every build starts from nothing.
set -euo pipefail

mode="${1:-run}"
shift || true
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
jobs="${JOBS:-$(nproc)}"

# qt6-svg-dev draws the program's own pictures; libqt6svg6 brings the plugins that draw SVG theme icons.
# hunspell-en-us is the spelling dictionary used when none of the user's language is installed.
build_packages=(cmake ninja-build g++ pkg-config libhunspell-dev hunspell-en-us libxcb1-dev libxcb-keysyms1-dev libavahi-client-dev qt6-base-dev qt6-svg-dev libqt6svg6 qt6-multimedia-dev libgtest-dev libgmock-dev libbenchmark-dev libical-dev libcurl4-openssl-dev qtkeychain-qt6-dev)
# xvfb and openbox: the tests of windows under a real window manager; xdotool presses keys from outside
# the program for the hot key tests (all skipped without them). iproute2, dbus-daemon and avahi-daemon:
# the discovery and two-computer tests use private network namespaces (skipped without them).
# python3-icalendar reads our calendar exports as a second, independent reader; poppler-utils reads
# printed PDF files back; python3-aiosmtpd, openssl, gnome-keyring and libsecret-1-0: the e-mail tests' mail
# server, its certificate and the keyring (all skipped without them). desktop-file-utils and appstream validate the desktop entry and
# the AppStream description; radicale and xandikos are the CalDAV servers of the sync tests, vdirsyncer with
# todoman and python3-caldav the other devices there; xfsprogs makes the file system of the power-cut test;
# lintian checks the Debian package (all skipped without them).
test_packages=(clang clang-format libclang-rt-14-dev lld ccache xvfb openbox xdotool iproute2 dbus-daemon avahi-daemon
               python3-icalendar poppler-utils python3-aiosmtpd openssl gnome-keyring libsecret-1-0 desktop-file-utils appstream
               radicale xandikos vdirsyncer todoman python3-caldav xfsprogs lintian)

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

# BUILD_TARGETS (space-separated) limits the build to those targets; empty builds everything.
configure_and_build() {
    local dir="$1"; shift
    local launcher=() targets=()
    # ccache accepts precompiled headers only with this sloppiness; without it those files are not cached.
    if [ -z "${CI:-}" ] && command -v ccache >/dev/null; then
        launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache")
    fi
    [ -n "${BUILD_TARGETS:-}" ] && read -r -a targets <<<"--target $BUILD_TARGETS"
    cmake -S "$top" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

# Runs ctest in a build folder, says why each skipped test skipped, and adds to the counts below.
passed=0 failed=0 skipped=0
run_ctest() {
    local dir="$1" log="$1/Testing/ctest-output.txt" status=0
    mkdir -p "$dir/Testing"
    (cd "$dir" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$log" || status=1
    local total bad skips
    total=$(sed -nE 's/.* tests failed out of ([0-9]+)$/\1/p' "$log")
    bad=$(sed -nE 's/.*, ([0-9]+) tests failed out of [0-9]+$/\1/p' "$log")
    skips=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
    if [ -z "$total" ]; then
        echo "ctest in $dir ended without its summary" >&2
        failed=$((failed + 1))
        return 1
    fi
    # GoogleTest writes "<file>:<line>: Skipped" and then the reason given to GTEST_SKIP().
    awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
         /: Skipped$/ { getline reason; print "skipped: " name ": " reason }' "$dir/Testing/Temporary/LastTest.log"
    passed=$((passed + total - bad - skips))
    failed=$((failed + bad))
    skipped=$((skipped + skips))
    return $status
}

case "$mode" in
run)
    install_missing "${build_packages[@]}"
    # Only the two programs: the tests and benchmarks are built by "test".
    BUILD_TARGETS="quorvalen quorvalen-cli" configure_and_build "$build"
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
    # On CI every file is compiled once from nothing: lighter optimisation and no debug information
    # (line tables only for the sanitizers' reports) build in about 40% less time; failures still
    # name their functions.
    main_flags=() asan_flags=()
    # Each folder's files are compiled together in batches: the Qt and GoogleTest headers are then
    # read once per batch rather than once per file, which takes about a third off the build. Names
    # in a file's anonymous namespace must therefore differ from those of the other files of its folder.
    batches=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
    if [ -n "${CI:-}" ]; then
        main_flags=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG")
        asan_flags=("-DCMAKE_CXX_FLAGS_DEBUG=-g1")
    fi
    # Benchmarks are built apart (see the README); the test build leaves them out. The core's own
    # tests and the fuzz corpus run in the sanitizer build below, which checks more, so the first
    # build leaves them out too.
    configure_and_build "$build" -DQUORVALEN_BUILD_BENCH=OFF -DQUORVALEN_CORE_TESTS=OFF -DQUORVALEN_BUILD_FUZZ=OFF \
        "${batches[@]}" "${main_flags[@]}"
    status=0
    run_ctest "$build" || status=1
    # The core and its tests under AddressSanitizer and UndefinedBehaviorSanitizer, unoptimised: that
    # compiles faster, and the sanitizers see every access as written.
    configure_and_build "$build-asan" -DQUORVALEN_CORE_ONLY=ON -DQUORVALEN_SANITIZE=ON -DQUORVALEN_BUILD_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug "${batches[@]}" "${asan_flags[@]}"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$build-asan" || status=1
    echo "tests: $passed passed, $failed failed, $skipped skipped"
    exit $status
    ;;
deb)
    install_missing "${build_packages[@]}" lintian
    configure_and_build "$build"
    (cd "$build" && cpack -G DEB -B "$build" >/dev/null)
    deb=$(ls "$build"/quorvalen_*.deb)
    lintian --fail-on error "$deb"
    echo "$deb"
    ;;
*)
    echo "usage: tools/dev.sh run [--cli] [ARGS] | test | deb" >&2
    exit 2
    ;;
esac

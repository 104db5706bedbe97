#!/usr/bin/env bash
# Quillmarsh's front door.
#   ./run.sh          set up, build and start the game
#   ./run.sh test     set up, check formatting, build and run every test (normal build, then ASan + UBSan,
#                     then the browser game's tests in headless Chromium)
#   ./run.sh web [--port N] [--host ADDR]
#                     set up, build the browser game into build-web/site and serve it (on the
#                     loopback address unless --host names another, such as 0.0.0.0 for a phone)
# Extra arguments after "play" go to the game.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
[ $# -gt 0 ] && shift

jobs=$(nproc 2>/dev/null || echo 2)
# The tests build with warnings as errors, as CI does, so a warning never lands.
werror=OFF
[ -n "${CI:-}" ] && werror=ON
[ "$mode" = test ] && werror=ON

configure() { # dir build-type extra...
    local dir=$1 type=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DQM_WERROR="$werror" "$@" >/dev/null
}

if [ "$mode" = play ]; then scripts/setup.sh; else scripts/setup.sh web; fi

# The browser game: the native build makes the sounds first, em++ builds the rest.
build_web() {
    configure build Release
    cmake --build build -j "$jobs" --target generated-assets
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} # where Debian's emcc finds acorn
    if [ ! -f build-web/CMakeCache.txt ]; then
        emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_WERROR="$werror" \
            -DQM_NATIVE_ASSETS="$PWD/build/generated-assets" >/dev/null
    fi
    cmake --build build-web -j "$jobs"
}

case "$mode" in
play)
    configure build Release
    cmake --build build -j "$jobs"
    exec build/bin/quillmarsh "$@"
    ;;
test)
    scripts/check-format.sh
    configure build Release
    cmake --build build -j "$jobs"
    (cd build && ctest --output-on-failure -j "$jobs")
    configure build-asan Debug -DQM_SANITIZE=ON
    cmake --build build-asan -j "$jobs"
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs")
    build_web
    (cd build-web && ctest --output-on-failure -j "$jobs")
    ;;
web)
    port=8080
    host=127.0.0.1
    while [ $# -gt 0 ]; do
        case "$1" in
        --port) port=${2:?--port needs a number}; shift 2 ;;
        --host) host=${2:?--host needs an address}; shift 2 ;;
        *) echo "usage: ./run.sh web [--port N] [--host ADDR]" >&2; exit 2 ;;
        esac
    done
    build_web
    exec python3 src/frontends/web/serve.py --root build-web/site --port "$port" --host "$host"
    ;;
*)
    echo "usage: ./run.sh [play [game options...] | test | web [--port N] [--host ADDR]]" >&2
    exit 2
    ;;
esac

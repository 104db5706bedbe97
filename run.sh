#!/usr/bin/env bash
# Quillmarsh's front door.
#   ./run.sh          set up, build and start the game
#   ./run.sh test     set up, check formatting, build and run every test (normal build, then ASan + UBSan)
# Extra arguments after "play" go to the game.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
[ $# -gt 0 ] && shift

jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
[ -n "${CI:-}" ] && werror=ON

configure() { # dir build-type extra...
    local dir=$1 type=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DQM_WERROR="$werror" "$@" >/dev/null
}

scripts/setup.sh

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
    ;;
*)
    echo "usage: ./run.sh [play [game options...] | test]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Quillmarsh's front door.
#   ./run.sh          set up, build and start the game
#   ./run.sh test     set up, check formatting, build and run every test (normal build, then ASan + UBSan,
#                     then the browser game's tests in headless Chromium)
#   ./run.sh web [--port N] [--host ADDR]
#                     set up, build the browser game into build-web/site and serve it (on the
#                     loopback address unless --host names another, such as 0.0.0.0 for a phone)
#   ./run.sh fuzz [SECONDS]
#                     set up, build the libFuzzer targets of tests/fuzz with clang and fuzz each
#                     for SECONDS (60); what they find is kept in build-fuzz/crashes/NAME; then
#                     the settings store's thousand simulated power cuts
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

case "$mode" in
play) scripts/setup.sh ;;
fuzz) scripts/setup.sh fuzz ;;
*) scripts/setup.sh web ;;
esac

# The browser game: the native build makes the sounds first, em++ builds the rest.
build_web() {
    configure build Release
    cmake --build build -j "$jobs" --target generated-assets quillmarsh-sim
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} # where Debian's emcc finds acorn
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_WERROR="$werror" \
        -DQM_NATIVE_ASSETS="$PWD/build/generated-assets" >/dev/null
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
fuzz)
    seconds=${1:-60}
    case "$seconds" in '' | *[!0-9]*)
        echo "usage: ./run.sh fuzz [SECONDS]" >&2
        exit 2
        ;;
    esac
    configure build-fuzz RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF
    cmake --build build-fuzz -j "$jobs" --target qm-fuzzers
    found=0
    for dir in tests/fuzz/*/corpus; do
        name=$(basename "$(dirname "$dir")")
        # New inputs grow a corpus of the build's own; the tree's corpus only seeds it.
        mkdir -p "build-fuzz/corpus/$name" "build-fuzz/crashes/$name"
        echo "fuzz: $name for ${seconds}s" >&2
        if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            "build-fuzz/bin/fuzz_$name" "build-fuzz/corpus/$name" "$dir" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
            -artifact_prefix="build-fuzz/crashes/$name/" 2>"build-fuzz/$name.log"; then
            found=1
            echo "fuzz: $name found a fault; the input is in build-fuzz/crashes/$name/, the report in build-fuzz/$name.log" >&2
        fi
        grep -E '^stat::number_of_executed_units|^stat::new_units_added' "build-fuzz/$name.log" | sed "s/^/fuzz: $name /" >&2 || true
    done
    # The settings store's thousand simulated power cuts per journal mode (docs/store.md).
    configure build Release
    cmake --build build -j "$jobs" --target store_tests
    echo "fuzz: power cuts" >&2
    if ! QM_POWER_CUTS=1000 build/bin/store_tests --gtest_filter='*PowerCut*' >build-fuzz/power-cuts.log 2>&1; then
        found=1
        echo "fuzz: a power cut broke the store; the report is in build-fuzz/power-cuts.log" >&2
    fi
    grep '^power cuts' build-fuzz/power-cuts.log | sed 's/^/fuzz: /' >&2 || true
    exit "$found"
    ;;
*)
    echo "usage: ./run.sh [play [game options...] | test | web [--port N] [--host ADDR] | fuzz [SECONDS]]" >&2
    exit 2
    ;;
esac

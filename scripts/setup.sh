#!/usr/bin/env bash
# Installs the Debian packages Quillmarsh builds and runs with; does nothing when all
# of them are present. Uses sudo when not run as root.
#   scripts/setup.sh        the desktop game and its tests
#   scripts/setup.sh web    also the browser game: emscripten, the page's asset tools and
#                           Chromium for its tests
#   scripts/setup.sh fuzz   also clang with libFuzzer, for ./run.sh fuzz
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev
    libcairo2-dev libpango1.0-dev librsvg2-dev
    libsqlite3-dev
    libfmt-dev libfast-float-dev
    espeak-ng
    clang-format
    fonts-noto-core fonts-noto-cjk fonts-dejavu-core
)
if [ "${1:-}" = web ]; then
    # node-acorn comes with emscripten; python3-fonttools and python3-brotli subset the
    # fonts into WOFF2, lame encodes the sounds, librsvg2-bin draws the icon's PNGs, and
    # python3-websocket drives Chromium in the browser tests.
    packages+=(emscripten python3 python3-fonttools python3-brotli lame librsvg2-bin chromium python3-websocket)
fi
if [ "${1:-}" = fuzz ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

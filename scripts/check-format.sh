#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file differs from .clang-format.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    rewrite the files in place
set -euo pipefail
cd "$(dirname "$0")/.."

fmt=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$fmt" ]; then
    echo "check-format: clang-format is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc 2>/dev/null || echo 2)" "$fmt" -i
    exit 0
fi

bad=$(printf '%s\0' "${files[@]}" |
    xargs -0 -n 1 -P "$(nproc 2>/dev/null || echo 2)" sh -c '"$0" --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' "$fmt")
if [ -n "$bad" ]; then
    echo "check-format: these files differ from .clang-format (scripts/check-format.sh --fix mends them):" >&2
    echo "$bad" | sort >&2
    exit 1
fi

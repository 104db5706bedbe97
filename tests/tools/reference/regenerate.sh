#!/usr/bin/env bash
# Writes every reference trace of cases.txt anew with the given quillmarsh-sim
# (default: build/bin/quillmarsh-sim). Run it only for a change that is meant to
# change what the game does; the diff of the traces is then that change.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sim=${1:-$here/../../../build/bin/quillmarsh-sim}
grep -v -E '^(#|$)' "$here/cases.txt" | while read -r name args; do
    # shellcheck disable=SC2086
    "$sim" ${args//@/$here} > "$here/$name.jsonl"
done

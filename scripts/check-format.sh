#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the house style (.clang-format), naming each one.
# Fix with: clang-format-14 -i FILE...   (or scripts/check-format.sh --fix to rewrite them all)
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || { echo "check-format: $format not found (scripts/install-deps.sh installs it)" >&2; exit 1; }
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
if [[ "${1:-}" == --fix ]]; then
    "$format" -i "${files[@]}"
    exit 0
fi
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
if ! "$format" --dry-run --Werror "${files[@]}" 2>"$errors"; then
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$errors" | cut -d: -f1 | sort -u | sed 's/^/check-format: not formatted: /' >&2
    exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"

#!/usr/bin/env bash
# Builds the game (only the game: no tests, no benchmarks) in its release configuration and
# starts it. Extra arguments go to pixelmaw, e.g. scripts/run.sh --window 720x1280, or
# scripts/run.sh sim --bot greedy --report -.
# On a machine with no display the game says so and lets its bot play a minute in a throw-away
# save instead, printing what happened; your own save is not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
[[ -f build/release/build.ninja ]] || cmake --preset release >/dev/null
cmake --build --preset release --target pixelmaw
exec ./build/release/pixelmaw "$@"

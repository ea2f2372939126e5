#!/usr/bin/env bash
# Builds the release configuration and starts the game. Extra arguments go to pixelmaw,
# e.g. scripts/run.sh --window 720x1280, or scripts/run.sh sim --bot greedy --report -.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/pixelmaw "$@"

#!/usr/bin/env bash
# Builds the debug configuration and runs every test. Usage: scripts/test.sh [preset]
# (preset: debug (default), release or asan).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
./scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
# No sound device on CI machines and test hosts.
export SDL_AUDIODRIVER=dummy
ctest --preset "$preset"

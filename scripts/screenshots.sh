#!/usr/bin/env bash
# The README's reference pictures, taken offscreen (no display needed):
#   docs/opening.png     the opening field: a first-run player after half a minute of play
#   docs/late-field.png  a late field: twenty holes, four of each level, the most the field holds
#   docs/stages/STAGE.png  the field after 10 s, 2, 10 and 30 minutes of greedy play
#                          (STAGE = 10s, 2min, 10min, 30min); STAGES_DIR moves them elsewhere
# Each field is prepared by the headless simulator with its greedy bot, then shown by the
# desktop game for ten seconds (a timed `play` presses play itself) and captured.
#
#   scripts/screenshots.sh                  release build in build/release (made if missing)
#   BUILD_DIR=build/mine scripts/screenshots.sh
#   WINDOW=720x1560 scripts/screenshots.sh  another phone size (default 540x1170, a tall phone)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build/release}
WINDOW=${WINDOW:-540x1170}
FRAMES=${FRAMES:-600}
STAGES_DIR=${STAGES_DIR:-docs/stages}
BIN="$BUILD_DIR/pixelmaw"

if [[ "$BUILD_DIR" == build/release ]]; then
    [[ -f build/release/build.ninja ]] || cmake --preset release >/dev/null
    cmake --build --preset release --target pixelmaw >/dev/null
fi
[[ -x "$BIN" ]] || { echo "screenshots: no game binary at $BIN" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p docs "$STAGES_DIR"

sim() {  # sim ARGS...: the simulator, quiet unless it fails
    "$BIN" sim "$@" >/dev/null 2>"$work/sim.log" || { cat "$work/sim.log" >&2; exit 1; }
}

shoot() {  # shoot DATA_DIR OUTPUT
    "$BIN" play --data-dir "$1" --window "$WINDOW" --frames "$FRAMES" --screenshot "$2" >"$work/play.log" 2>&1 ||
        { cat "$work/play.log" >&2; exit 1; }
    echo "screenshots: $2"
}

# The stages of a greedy game: the simulator plays all but the last ten seconds, the desktop
# game plays those (FRAMES of 1/60 s) and is captured.
stage_seconds() { echo $(( $1 - FRAMES / 60 )); }
# The first ten seconds: the bot buys the first hole in its first three seconds, the desktop
# game plays the next seven.
sim --data-dir "$work/10s" --seconds 3 --bot greedy --taps-per-second 5
FRAMES=420 shoot "$work/10s" "$STAGES_DIR/10s.png"
for stage in 2min:120 10min:600 30min:1800; do
    name=${stage%%:*} seconds=$(stage_seconds "${stage##*:}")
    sim --data-dir "$work/$name" --seconds "$seconds" --bot greedy --taps-per-second 5
    shoot "$work/$name" "$STAGES_DIR/$name.png"
done

# The opening: a fresh player whose bot buys the first hole or two.
sim --data-dir "$work/opening" --seconds 30 --bot greedy --taps-per-second 3
shoot "$work/opening" docs/opening.png

# The late field: a quarter of an hour of greedy play gives the upgrades, coins and totals of a
# late save; its holes are then set to the full field of twenty, and a minute more of simulated
# play loads, checks and stores that record the way the game does.
sim --data-dir "$work/late" --seconds 900 --bot greedy --taps-per-second 5
python3 - "$work/late/prefs.json" <<'EOF'
import json, sys
path = sys.argv[1]
prefs = json.load(open(path))
player = json.loads(prefs["PlayerData"])
player["HoleDatas"] = [{"Level": level} for level in (5, 4, 3, 2, 1) for _ in range(4)]
prefs["PlayerData"] = json.dumps(player)
json.dump(prefs, open(path, "w"))
EOF
sim --data-dir "$work/late" --seconds 60 --report "$work/late.json"
python3 - "$work/late.json" <<'EOF'
import json, sys
holes = json.load(open(sys.argv[1]))["holes"]
if len(holes) != 20:
    sys.exit(f"screenshots: the late save came back with {len(holes)} holes, not 20")
EOF
shoot "$work/late" docs/late-field.png

#!/usr/bin/env bash
# The web game, built with Debian's emscripten (offline) into a self-contained folder.
#
#   scripts/web.sh               builds build/web/: index.html, pixelmaw.js, pixelmaw.wasm and
#                                pixelmaw.data (the assets and the interface font)
#   scripts/web.sh serve [PORT]  builds, then serves build/web/ on http://127.0.0.1:PORT
#                                (default 8080) until interrupted
#   scripts/web.sh test          builds, then runs the browser test (Playwright driving
#                                Debian's Chromium as a phone); pictures and figures land in
#                                build/web-test/. Fails loudly when anything it needs is missing.
#
# Installs what it needs the way the other scripts do (apt-get for emscripten and Chromium, npm
# for the pinned playwright-core in web/test/).
set -euo pipefail
cd "$(dirname "$0")/.."

command="${1:-build}"
case "$command" in
    build | serve | test) ;;
    -h | --help)
        sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "web.sh: unknown command \"$command\" (build, serve [PORT] or test)" >&2
        exit 2
        ;;
esac

port="${2:-8080}"
if [ "$command" = serve ] && ! { [[ "$port" =~ ^[0-9]{1,5}$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ]; }; then
    echo "web.sh: PORT must be a number from 1 to 65535, not \"$port\"" >&2
    exit 2
fi

# Debian packages, installed when missing (apt-get update at most once).
apt_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    echo "web.sh: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

./scripts/install-deps.sh  # the headers and the font the game is built from
apt_install emscripten
# Optimised links run emscripten's JavaScript tools, which look for their modules here.
export NODE_PATH=/usr/share/nodejs

build_dir=build/web-build
out=build/web
if [ ! -f "$build_dir/build.ninja" ]; then
    emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXELMAW_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" --target pixelmaw -- -j"${WEB_JOBS:-4}"
rm -rf "$out"
mkdir -p "$out"
cp web/index.html "$out/index.html"
cp "$build_dir/pixelmaw.js" "$build_dir/pixelmaw.wasm" "$build_dir/pixelmaw.data" "$out/"
bytes=$(cat "$out"/* | wc -c)
gzipped=0
for f in "$out"/*; do gzipped=$((gzipped + $(gzip -9 -c "$f" | wc -c))); done
echo "web.sh: $out/ is $((bytes / 1024)) KiB, $((gzipped / 1024)) KiB gzipped"

case "$command" in
    build) ;;
    serve)
        echo "web.sh: serving the game on http://127.0.0.1:$port/ (Ctrl-C stops)"
        exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
        ;;
    test)
        apt_install chromium
        command -v npm >/dev/null || apt_install npm
        (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
        exec node web/test/browser_test.mjs "$out" build/web-test
        ;;
esac

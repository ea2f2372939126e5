#!/usr/bin/env bash
# Installs every Debian package this project needs to build, test and run.
# Idempotent: packages already present are skipped, `apt-get update` runs at most once.
# Runs as root directly, or through sudo; with neither it names the missing packages and stops.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev libglm-dev libstb-dev
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dev libgl1-mesa-dri
  xvfb xauth
  fonts-comfortaa
  python3 clang-format-14
  clang-14 libclang-rt-14-dev
  libbullet-dev libbox2d-dev  # peers of the benchmarks only; the game never links them
  valgrind                    # counting a run's instructions and misses (bench/README.md)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  # sudo without a password, or with a terminal to ask for one.
  if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    sudo_cmd=(sudo)
  else
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: installing them needs root; run this script as root, or install them with" >&2
    echo "  apt-get install ${missing[*]}" >&2
    echo "as an administrator, then run it again." >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

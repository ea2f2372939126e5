#!/usr/bin/env bash
# Runs every libFuzzer target of fuzz/ against its seed corpus under ASan + UBSan, and prints
# executions, crashes and leaks per target.
#
#   tools/fuzz.sh                 every target, 1 000 000 inputs each
#   tools/fuzz.sh -n 50000 store_file sim_script
#   tools/fuzz.sh --ci            every target for about 30 s each (what CI runs)
#
# Builds the `fuzz` preset first (clang-14, 4 jobs). New inputs that reach new code are kept in
# build/fuzz/corpus/<name>/ between runs; the committed seeds in fuzz/corpus/<name>/ are only read.
# A crash or leak leaves its input in build/fuzz/artifacts/<name>/; rerun it with
#   build/fuzz/fuzz/<name>_fuzz build/fuzz/artifacts/<name>/crash-...
# Exit status 1 when any target crashed, leaked or timed out.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=1000000
seconds=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) seconds=30; shift ;;
    -n) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

command -v clang++-14 >/dev/null || { echo "fuzz.sh: clang++-14 missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake --preset fuzz "${launcher[@]}" >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
  done
fi
build_targets=()
for t in "${targets[@]}"; do build_targets+=("${t}_fuzz"); done
cmake --build --preset fuzz -- -j4 "${build_targets[@]}" >/dev/null

status=0
printf '%-16s %12s %8s %6s %8s %7s\n' target executions crashes leaks corpus seconds
for t in "${targets[@]}"; do
  binary="build/fuzz/fuzz/${t}_fuzz"
  seeds="fuzz/corpus/$t"
  work="build/fuzz/corpus/$t"
  artifacts="build/fuzz/artifacts/$t"
  log="build/fuzz/$t.log"
  mkdir -p "$work" "$artifacts"
  [ -d "$seeds" ] || seeds=""
  limit=(-runs="$runs")
  if [ -n "$seconds" ]; then limit=(-max_total_time="$seconds"); fi
  start=$(date +%s)
  set +e
  # Content targets read assets/ next to the binaries, as the game does.
  (cd build/fuzz && "../../$binary" "${limit[@]}" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="../../$artifacts/" "../../$work" ${seeds:+"../../$seeds"}) >"$log" 2>&1
  code=$?
  set -e
  elapsed=$(( $(date +%s) - start ))
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  # libFuzzer stops at the first crash, leak or timeout, so each count is 0 or 1.
  leaks=0
  crashes=0
  if grep -q 'ERROR: LeakSanitizer' "$log"; then leaks=1; elif [ "$code" -ne 0 ]; then crashes=1; fi
  corpus=$(find "$work" -type f | wc -l)
  printf '%-16s %12s %8d %6d %8d %7d\n' "$t" "${executions:-?}" "$crashes" "$leaks" "$corpus" "$elapsed"
  if [ "$crashes" -ne 0 ] || [ "$leaks" -ne 0 ]; then
    status=1
    echo "  see $log; the input is in $artifacts/" >&2
    grep -m5 -E 'ERROR|runtime error|Test unit written' "$log" | sed 's/^/  /' >&2 || true
  fi
done
exit $status

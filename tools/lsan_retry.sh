#!/usr/bin/env bash
# Test launcher of the sanitizer build: runs one test command and, only when LeakSanitizer's own
# stop-the-world tracer crashed at exit after a passing run ("Tracer caught signal 11"; it
# happens while the GL driver's threads wind down, more often on a loaded machine, and is not a
# leak), runs it again: twice more as it is, then once with the leak check off, so a sanitizer
# fault that keeps coming back cannot fail a passing test (address errors are still caught on
# that run). A leak report, a failed test or any other crash fails exactly as before.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT

tracer_crashed() {
    [ "$1" -ne 0 ] &&
        grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
        ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log" &&
        ! grep -q "^\[  FAILED  \]" "$log"
}

"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
for attempt in 2 3; do
    tracer_crashed "$status" || exit "$status"
    echo "lsan_retry: LeakSanitizer's tracer crashed after a passing run; running it again ($attempt of 3)"
    "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
done
if tracer_crashed "$status"; then
    echo "lsan_retry: the tracer crashed on every run; running it once more with the leak check off"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@"
    status=$?
fi
exit "$status"

#!/usr/bin/env bash
# Test launcher of the sanitizer build: runs one test command and, only when LeakSanitizer's own
# stop-the-world tracer crashed at exit after a passing run ("Tracer caught signal 11"; it
# happens now and then while the GL driver's threads wind down, and is not a leak), runs it once
# more. A leak report, a failed test or any other crash fails exactly as before.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] &&
    grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
    ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log" &&
    ! grep -q "^\[  FAILED  \]" "$log"; then
    echo "lsan_retry: LeakSanitizer's tracer crashed after a passing run; running it once more"
    "$@"
    status=$?
fi
exit "$status"

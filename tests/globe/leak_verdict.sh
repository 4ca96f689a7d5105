#!/usr/bin/env bash
# Runs a test program of the sanitized build (the arguments: the command) and keeps
# LeakSanitizer's verdict to the program's own leaks. The web engine leaves blocks at exit whose
# stacks the fast unwinder cannot follow (the engine keeps no frame pointers, so the stack stops
# at a caller it cannot name, and no suppression pattern can match it). A run that passed its
# tests, or listed them (--gtest_list_tests, as ctest does before any test runs), and whose only
# report is of leaks passes when no leak's stack names a frame of ours (a function in the tavri
# namespace, a file of src/ or tests/, or the test program itself); everything else keeps the
# program's exit status.
set -u
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
[ "$status" -ne 0 ] || exit 0
grep -q "LeakSanitizer: detected memory leaks" "$err" || exit "$status"
listing=false
for arg in "$@"; do [ "$arg" = --gtest_list_tests ] && listing=true; done
$listing || grep -q "^\[  PASSED  \]" "$out" || exit "$status"
if grep -q "FAILED" "$out" || grep -qE "ERROR: AddressSanitizer|runtime error:" "$err"; then exit "$status"; fi
program=""
for arg in "$@"; do case "$arg" in */tavri_*|./tavri_*|tavri_*) program=$(basename "$arg") ;; esac; done
ours=$(grep -E '^ +#[0-9]+ ' "$err" | grep -v libsanitizer |
  grep -E "tavri::|(^|[ (/])\.\./(src|tests)/|${program:-tavri_}" || true)
if [ -n "$ours" ]; then
  echo "A leak's stack holds a frame of the program:" >&2
  echo "$ours" >&2
  exit "$status"
fi
echo "Only leaks whose stacks hold no frame of the program: passed." >&2
exit 0

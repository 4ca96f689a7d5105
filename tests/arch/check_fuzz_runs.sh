#!/usr/bin/env bash
# Fails unless every fuzz target of fuzz/CMakeLists.txt has a seed corpus in fuzz/corpus/<target>/
# and a whole number of inputs above zero in fuzz/ci_runs.txt, and every line there names a target:
# CI's fuzz step runs each target for that number of inputs and stops where one is missing.
# Usage: check_fuzz_runs.sh <source root>
set -u
root=${1:?usage: check_fuzz_runs.sh <source root>}
runs="$root/fuzz/ci_runs.txt"
targets=$(perl -0ne 'print "$1\n" if /set\(TAVRI_FUZZ_TARGETS\s+([^)]*)\)/' "$root/fuzz/CMakeLists.txt" | tr -s ' \n' '\n' |
  sed '/^$/d')
status=0
for t in $targets; do
  if [ -z "$(find "$root/fuzz/corpus/$t" -type f 2>/dev/null | head -1)" ]; then
    echo "fuzz/corpus/$t: no seed corpus for the fuzz target $t"
    status=1
  fi
  if ! grep -Eq "^$t[[:space:]]" "$runs"; then
    echo "fuzz/ci_runs.txt: no number of inputs for the fuzz target $t"
    status=1
  fi
done
line=0
while IFS= read -r text || [ -n "$text" ]; do
  line=$((line + 1))
  case "$text" in '#'* | '') continue ;; esac
  read -r name count rest <<<"$text"
  if ! grep -qx "$name" <<<"$targets"; then
    echo "fuzz/ci_runs.txt:$line: $name is no fuzz target"
    status=1
  elif ! [[ "$count" =~ ^[1-9][0-9]*$ ]] || [ -n "$rest" ]; then
    echo "fuzz/ci_runs.txt:$line: \"$text\" is no target and whole number of inputs above zero"
    status=1
  fi
done <"$runs"
[ $status -eq 0 ] && echo "every fuzz target has its seed corpus and its number of inputs"
exit $status

#!/usr/bin/env bash
# Runs the fuzz-runs check on a small tree: one target without a count, one without seeds, a count
# of zero, a line for no target; the check must report each, and pass the tree once mended.
set -u
check="$(dirname "$0")/check_fuzz_runs.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/fuzz/corpus/a_fuzz" "$tree/fuzz/corpus/b_fuzz" "$tree/fuzz/corpus/c_fuzz" "$tree/fuzz/corpus/d_fuzz"
printf 'seed' >"$tree/fuzz/corpus/a_fuzz/1"
printf 'seed' >"$tree/fuzz/corpus/b_fuzz/1"
printf 'seed' >"$tree/fuzz/corpus/d_fuzz/1"
printf 'set(TAVRI_FUZZ_TARGETS a_fuzz b_fuzz\n  c_fuzz d_fuzz)\n' >"$tree/fuzz/CMakeLists.txt"
printf '# target inputs\na_fuzz 1000\nc_fuzz 20\nd_fuzz 0\ne_fuzz 5\n' >"$tree/fuzz/ci_runs.txt"

expected="fuzz/ci_runs.txt: no number of inputs for the fuzz target b_fuzz
fuzz/corpus/c_fuzz: no seed corpus for the fuzz target c_fuzz
fuzz/ci_runs.txt:4: \"d_fuzz 0\" is no target and whole number of inputs above zero
fuzz/ci_runs.txt:5: e_fuzz is no fuzz target"
out=$(bash "$check" "$tree")
status=$?
if [[ $status -eq 0 || "$out" != "$expected" ]]; then
  printf 'expected (a failure):\n%s\ncheck said (status %s):\n%s\n' "$expected" "$status" "$out"
  exit 1
fi

printf 'seed' >"$tree/fuzz/corpus/c_fuzz/1"
printf 'a_fuzz 1000\nb_fuzz 7\nc_fuzz 20\nd_fuzz 3\n' >"$tree/fuzz/ci_runs.txt"
if ! out=$(bash "$check" "$tree"); then
  printf 'the mended tree failed:\n%s\n' "$out"
  exit 1
fi
echo "every fault reported as expected, and the mended tree passes"

#!/usr/bin/env bash
# Runs the guide-name check on a small tree and guide: each name below either exists in the tree
# (ok) or must be reported with its line (fault).
set -u
check="$(dirname "$0")/check_guide_names.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/calc/forms" "$tree/tests/calc" "$tree/scripts"
printf '// Foo\nstruct Foo {\n  void Run();\n};\n' >"$tree/src/calc/foo.h"
printf '// Unused is only in this comment\n#include "calc/foo.h"\n' >"$tree/src/calc/form1_calculate.cpp"
printf 'TEST(FooTest, Runs) {}\n' >"$tree/tests/calc/foo_test.cpp"
printf 'echo\n' >"$tree/scripts/look.sh"
: >"$tree/CMakeLists.txt"

cases=(
  # span in the guide            expected
  '`Foo`                         ok'
  '`Foo::Run()`                  ok'
  '`Foo::Walk()`                 fault'
  '`Bar(x, y)`                   fault'
  '`Unused`                      fault'
  '`FooTest.Runs`                ok'
  '`FooTest.Walks`               fault'
  '`calc/foo.h`                  ok'
  '`calc/bar.h`                  fault'
  '`foo.h`                       ok'
  '`forms/`                      ok'
  '`_calculate`                  ok'
  '`_display`                    fault'
  '`scripts/look.sh -d :75`      ok'
  '`<folder>/forms/`             ok'
  '`instance()`                  ok'
  'bare calc/foo.h               ok'
  'bare calc/gone.cpp            fault'
)
guide="$tree/guide.md"
expected=""
: >"$guide"
n=0
for c in "${cases[@]}"; do
  n=$((n + 1))
  want="${c##* }"
  text="${c% *}"
  text="${text%"${text##*[! ]}"}"
  echo "A line with ${text#bare } in it." >>"$guide"
  [[ "$want" == fault ]] && expected+="$guide:$n"$'\n'
done

actual=$(bash "$check" "$guide" "$tree" | grep -oE "^$guide:[0-9]+" | sort -t: -k2 -n)
expected=$(printf '%s' "$expected" | sort -t: -k2 -n)
if [[ "$actual" != "$expected" ]]; then
  echo "expected faults:"
  echo "$expected"
  echo "reported:"
  echo "$actual"
  exit 1
fi
bash "$check" "$guide" "$tree" >/dev/null && { echo "the check passed a guide with faults"; exit 1; }

# A guide of names that all exist passes at its line limit and fails one line past it.
long="$tree/long.md"
for ((i = 0; i < 5; i++)); do echo "A line with \`Foo\` in it."; done >"$long"
GUIDE_MAX_LINES=5 bash "$check" "$long" "$tree" >/dev/null || { echo "a guide at its limit failed"; exit 1; }
echo "One line more." >>"$long"
GUIDE_MAX_LINES=5 bash "$check" "$long" "$tree" | grep -q "6 lines, more than the 5" ||
  { echo "a guide past its limit was not reported"; exit 1; }
exit 0

# Sourced by the tests of the arch checks: runs a check on a tree of cases and fails unless it
# reports exactly the expected "src/<file>:<line>" places, one a line.
# Usage: expect_reported <check script> <tree> <expected places>
expect_reported() {
  local check=$1 tree=$2 expected=$3 out status got
  out=$(bash "$check" "$tree/src")
  status=$?
  got=$(grep -o 'src/[^:]*:[0-9]*' <<<"$out" | sort)
  expected=$(sort <<<"${expected%$'\n'}")
  if [[ $status -eq 0 || "$got" != "$expected" ]]; then
    echo "expected faults:"
    echo "$expected"
    echo "check said (status $status):"
    echo "$out"
    exit 1
  fi
  echo "every case reported as expected"
}

# Writes each case "<file> <ok|fault> <line>" as src/<file> of the tree, a comment line and then the
# case's line, and prints the place a fault is expected at for each fault case, one a line.
# Usage: expected=$(write_cases <tree> <case>...)
write_cases() {
  local tree=$1 c file want line
  shift
  for c in "$@"; do
    read -r file want line <<<"$c"
    mkdir -p "$tree/src/$(dirname "$file")"
    printf '// case\n%s\n' "$line" >"$tree/src/$file"
    [[ "$want" == fault ]] && echo "src/$file:2"
  done
}

#!/usr/bin/env bash
# Fails when the core is built or linked with Qt in the full build: a compile command of one of
# the given targets with a Qt include folder or a Qt definition, or one of the given programs
# linked against a Qt library. With the include check over the sources, this keeps what a build
# that never looks for Qt would show.
#   check_core_build_qt.sh <compile_commands.json> <target>... -- <program>...
set -u
db="$1"; shift
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
[ $# -gt 0 ] && shift
status=0
for t in "${targets[@]}"; do
  # A command belongs to the target whose object folder its -o names.
  result=$(awk -v t="$t" '
    /^[[:space:]]*"command":/ {
      if ($0 !~ ("-o [^ ]*CMakeFiles/" t "[.]dir/")) next
      ++seen
      if ($0 ~ /(-I|-isystem )[^ ]*[Qq]t6/ || $0 ~ /-DQT_/) {
        ++qt
        if (first == "") { first = $0; sub(/.* -c /, "", first); sub(/".*/, "", first) }
      }
    }
    END { printf "%d %d %s\n", seen, qt, first }' "$db")
  read -r seen qt first <<<"$result"
  if [ "$seen" -eq 0 ]; then
    echo "$t: no compile commands found in $db"
    status=1
  elif [ "$qt" -gt 0 ]; then
    echo "$t: $qt files compiled with Qt, first $first"
    status=1
  fi
done
for p in "$@"; do
  libs=$(readelf -d "$p" | grep NEEDED | grep -i 'libQt' || true)
  if [ -n "$libs" ]; then
    echo "$p links Qt:"
    echo "$libs"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "core targets built without Qt: ${targets[*]}"
exit "$status"

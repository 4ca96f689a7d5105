#!/usr/bin/env bash
# Fails when a function of src/ is longer than 150 lines: a long function is split into steps
# named for what they do. Only a table or a switch whose cases are one line each may be let through,
# by an entry in `allowed` with its reason; none is today.
set -u
src=$1
# Entries read "folder/file.cpp:Class::Function", each with its reason in a comment above it.
allowed=()
status=0
while IFS= read -r hit; do
  [ -n "$hit" ] || continue
  name=${hit#*: }
  name=${name% *}
  file=${hit%%:*}
  file=${file#"$src"/}
  ok=0
  for a in "${allowed[@]}"; do [ "$a" = "$file:$name" ] && ok=1; done
  if [ $ok -eq 0 ]; then
    echo "too long: $hit"
    status=1
  fi
done < <(bash "$(dirname "$0")/function_lengths.sh" "$src")
[ $status -eq 0 ] && echo "no function over 150 lines"
exit $status

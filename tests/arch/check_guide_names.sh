#!/usr/bin/env bash
# Fails on a code name the guide gives that the code does not have, naming it and its line.
# Usage: check_guide_names.sh <guide.md> <source root>
#
# A name is a span in backticks, or a path to a .h, .cpp or .sh file anywhere in the text (the
# table of where things are gives its paths bare). A path must exist under the root, its src/ or
# its tests/; a folder ("forms/") may also be a folder of that name under src/. Of any other span
# the leading identifier must stand on a line of code (not a comment) under src/, tests/, bench/,
# cmake/ or scripts/ or in a CMakeLists.txt; of "A::B" both parts, of a test name "Suite.Test" the
# two on one line. Spans that are shell steps, placeholders ("<folder>", "...") or names the guide
# borrows from the language, Qt and the tools, or forbids, are not the program's names: skipped.
# The guide is a map to read in one sitting: past `max_lines` lines it fails too (the detail
# belongs in docs/DECISIONS.md).
set -u
guide="$1"
root="$2"

skip=" double float extern connect instance() QSignalBlocker windows build/ -f -n "
code_dirs=()
for d in src tests bench cmake scripts; do [[ -d "$root/$d" ]] && code_dirs+=("$root/$d"); done

# Every word that stands on a line of code that is not a comment, gathered once.
words=$(mktemp)
trap 'rm -f "$words"' EXIT
find "${code_dirs[@]}" "$root/CMakeLists.txt" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.sh' \
  -o -name '*.cmake' -o -name CMakeLists.txt \) -print0 |
  xargs -0 cat | grep -vE '^\s*(//|#)' | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u >"$words"
in_code() { grep -qxF -e "$1" "$words"; }
# The names of the files and folders under src/ and tests/, gathered once.
names=$(mktemp)
trap 'rm -f "$words" "$names"' EXIT
find "$root/src" "$root/tests" -printf '%f\n' | sort -u >"$names"
has_file() { grep -qxF -e "$1" "$names"; }

path_exists() {
  local p="${1%%[ (]*}"
  [[ -e "$root/$p" || -e "$root/src/$p" || -e "$root/tests/$p" ]] && return 0
  [[ "$p" == */ && "$p" != */*/ ]] && has_file "${p%/}"
}

name_exists() {
  local span="$1" id
  if [[ "$span" =~ ^_[a-z_]+$ ]]; then  # a part of a file name: form1_<part>.cpp
    grep -q -e "${span}\.cpp\$" "$names"
    return
  fi
  if [[ "$span" =~ ^([A-Za-z_][A-Za-z0-9_]*)\.([A-Za-z_][A-Za-z0-9_]*)$ ]]; then  # Suite.Test
    grep -rqE "\\b${BASH_REMATCH[1]}\\b.*\\b${BASH_REMATCH[2]}\\b" "$root/tests"
    return
  fi
  if [[ "$span" =~ ^([A-Za-z_][A-Za-z0-9_]*)::([A-Za-z_][A-Za-z0-9_]*) ]]; then
    in_code "${BASH_REMATCH[1]}" && in_code "${BASH_REMATCH[2]}"
    return
  fi
  [[ "$span" =~ ^(const |void |std::function<[^>]*> )*([A-Za-z_][A-Za-z0-9_]*) ]] || return 0
  id="${BASH_REMATCH[2]}"
  in_code "$id"
}

faults=0
report() {
  echo "$guide:$1: \`$2\` names nothing in the code"
  faults=$((faults + 1))
}

bare_path='(^|[ (|,])([A-Za-z0-9_.-]+/[A-Za-z0-9_./-]*\.(h|cpp|sh))([^A-Za-z0-9_]|$)'
lineno=0
while IFS= read -r line; do
  lineno=$((lineno + 1))
  rest="$line"
  while [[ "$rest" =~ \`([^\`]+)\` ]]; do
    span="${BASH_REMATCH[1]}"
    rest="${rest#*\`"$span"\`}"
    [[ "$skip" == *" $span "* ]] && continue
    [[ "$span" == *"<folder>"* || "$span" == *"<objectName>"* || "$span" == *"..."* ]] && continue
    [[ "$span" == "#"* || "$span" == "-"* || "$span" =~ ^[a-z]+\ - ]] && continue
    if [[ "$span" == */* || "$span" =~ \.(h|cpp|sh)$ ]]; then
      if [[ "$span" =~ \.(h|cpp)$ && "$span" != */* ]]; then
        has_file "$span" || report "$lineno" "$span"
      else
        path_exists "$span" || report "$lineno" "$span"
      fi
    else
      name_exists "$span" || report "$lineno" "$span"
    fi
  done
  # Bare paths: a word with a slash that ends in .h, .cpp or .sh.
  rest="$line"
  while [[ "$rest" =~ $bare_path ]]; do
    word="${BASH_REMATCH[2]}"
    rest="${rest#*"$word"}"
    path_exists "$word" || report "$lineno" "$word"
  done
done <"$guide"

max_lines=${GUIDE_MAX_LINES:-600}
if ((lineno > max_lines)); then
  echo "$guide: $lineno lines, more than the $max_lines a map may have: leave the detail to docs/DECISIONS.md"
  faults=$((faults + 1))
fi

if ((faults > 0)); then
  echo "$faults fault(s) in the guide"
  exit 1
fi

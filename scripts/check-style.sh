#!/usr/bin/env bash
# Holds C++ files to .clang-format and .clang-tidy: every C++ file of the tree (the suite's check),
# or the lines a change touched (before a commit).
#
#   scripts/check-style.sh --all [build]      every C++ file of src/, tests/, bench/, fuzz/ and tools/
#                                             formatted; with a build folder (its
#                                             compile_commands.json) also no clang-tidy finding in
#                                             the files of scripts/style_files.txt
#   scripts/check-style.sh BASE [build]       the lines changed since the commit BASE (e.g. main),
#                                             committed or not: formatted, and with a build
#                                             folder no clang-tidy finding on them
#
# Every file is held to the format, so .clang-format states the code's real style; a construct it
# lays out badly (a picture drawn in strings, a long table) is fenced with "clang-format off" and a
# line saying why. clang-tidy takes seconds a file, so the suite runs it over the listed files
# only; a file joins the list once its findings are mended, in a commit of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
format=clang-format-14
tidy=clang-tidy-14
command -v "$format" >/dev/null || { echo "check-style: $format is missing (scripts/install-deps.sh)" >&2; exit 2; }

mode="${1:?usage: check-style.sh --all|BASE [build folder]}"
build="${2:-}"

# clang-tidy reads the build's compile commands without the precompiled header and the options
# only g++ knows (which -Werror would turn into clang errors).
tidy_db=""
if [[ -n "$build" ]]; then
  command -v "$tidy" >/dev/null || { echo "check-style: $tidy is missing (scripts/install-deps.sh)" >&2; exit 2; }
  tidy_db=$(mktemp -d)
  trap 'rm -rf "$tidy_db"' EXIT
  sed -E 's# -Winvalid-pch##g; s# -Wno-stringop-overflow##g; s# -Werror##g; s# -include [^ ]*cmake_pch\.hxx##g' \
    "$build/compile_commands.json" \
    >"$tidy_db/compile_commands.json"
fi

status=0
if [[ "$mode" == --all ]]; then
  mapfile -t tidied < <(grep -vE '^\s*(#|$)' scripts/style_files.txt)
  for f in "${tidied[@]}"; do
    [[ -f "$f" ]] || { echo "check-style: $f is listed but does not exist"; status=1; }
  done
  ((status == 0)) || exit 1
  mapfile -t files < <(find src tests bench fuzz tools -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
  printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 40 "$format" --dry-run --Werror || status=1
  if [[ -n "$tidy_db" ]]; then
    for f in "${tidied[@]}"; do
      [[ "$f" == *.cpp ]] || continue
      grep -q "\"file\": \"$root/$f\"" "$tidy_db/compile_commands.json" || continue  # not in this build (core only)
      "$tidy" -p "$tidy_db" --quiet "$f" 2>/dev/null || status=1
    done
  fi
else
  base=$(git merge-base "$mode" HEAD)  # the change alone, not what landed on BASE since
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- '*.h' '*.cpp')
  ((${#changed[@]} > 0)) || exit 0
  diff_out=$(git clang-format-14 --binary "$format" --diff --extensions h,cpp "$base" -- "${changed[@]}" || true)
  if [[ -n "$diff_out" && "$diff_out" != *"no modified files to format"* && "$diff_out" != *"did not modify any files"* ]]; then
    echo "$diff_out"
    echo "check-style: the lines above are not formatted (git clang-format-14 $base fixes them)"
    status=1
  fi
  if [[ -n "$tidy_db" ]]; then
    git diff -U0 "$base" -- "${changed[@]}" |
      clang-tidy-diff-14.py -p1 -path "$tidy_db" -quiet -clang-tidy-binary "$(command -v "$tidy")" || status=1
  fi
fi
exit "$status"

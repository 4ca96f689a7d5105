#!/usr/bin/env bash
# Fails when a core source (outside forms/, ui/ and app/) includes a Qt header.
set -u
src="$1"
hits=$(grep -rn -E '^\s*#\s*include\s*[<"](Q[A-Za-z]+|qt[a-z]*/)' "$src" \
  --include='*.h' --include='*.cpp' --include='*.hpp' |
  grep -v -E '/(forms|ui|app)/' || true)
if [ -n "$hits" ]; then
  echo "Qt headers in the core:"
  echo "$hits"
  exit 1
fi
echo "core is Qt-free"

#!/usr/bin/env bash
# The NumPy market pass on the exported market, once, without timing: fails when its results are
# not the engine's. Exits 77 (skipped) where the Python given has no NumPy.
# Usage: numpy_market_check.sh <tavri_market_arrays> <numpy_market_pass.py>
set -euo pipefail
arrays=$1
script=$2
python=${PYTHON:-/usr/bin/python3}
if ! "$python" -c 'import numpy' 2>/dev/null; then
  echo "$python has no NumPy (scripts/install-deps.sh --bench): skipped"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$arrays" "$dir"
for dtype in float32 float64; do
  "$python" "$script" "$dir" --rounds 0 --dtype $dtype
done

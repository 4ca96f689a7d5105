#!/usr/bin/env bash
# Installs what is missing, builds everything once and runs every test once (form tests
# offscreen). That the core needs no Qt is checked by the arch tests: no Qt include in a core
# source, and the core library and the core tests compiled and linked with no Qt at all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/env.sh
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRI_PCH=ON -DTAVRI_WERROR=ON >/dev/null
cmake --build build -j"$jobs"

ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
command -v ccache >/dev/null && ccache -s | grep -E -i 'hits|misses' | head -4 || true

# Fuzz step (its own script, kept apart from the builds above): every fuzz target built with
# clang, ASan and UBSan and run for its fixed number of inputs from its seed corpus.
bash scripts/fuzz-ci.sh

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the full build (form tests
# offscreen), then a core-only build that never looks for Qt, so a Qt include in the core fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/env.sh
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-core -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRI_CORE_ONLY=ON -DTAVRI_BUILD_BENCH=OFF >/dev/null
cmake --build build-core -j"$jobs"

ctest --test-dir build-core --output-on-failure -j"$jobs" --timeout 600
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
command -v ccache >/dev/null && ccache -s | grep -E -i 'hits|misses' | head -4 || true

# Fuzz step (its own script, kept apart from the builds above): every fuzz target built with
# clang, ASan and UBSan and run for 30 s from its seed corpus.
bash scripts/fuzz-ci.sh

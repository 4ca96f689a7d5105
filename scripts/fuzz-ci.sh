#!/usr/bin/env bash
# CI's fuzz step: builds the fuzz configuration and runs every target for the fixed number of
# inputs fuzz/ci_runs.txt gives it, with seed 1, from its seed corpus alone, so that the same
# commit passes or fails the step on every machine (a broken fuzz build or a crash found again
# fails it). Run it by hand to replay CI's runs; README's Fuzzing section says how.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash scripts/fuzz.sh --fixed

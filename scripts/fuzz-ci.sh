#!/usr/bin/env bash
# CI's fuzz step: builds the fuzz configuration and runs every target for 30 s from its seed
# corpus with a fixed seed, so that a broken fuzz build or a crash found again fails CI.
set -euo pipefail
cd "$(dirname "$0")/.."
TAVRI_FUZZ_SEED=1 exec bash scripts/fuzz.sh 0.5

#!/usr/bin/env bash
# Recall on the scanned and photographed fixtures whatever the noise: each fixture made with several
# noise seeds and read in Chromium, pinned to two cores as the users' machine has.
# SEEDS="1 2 3" and FIXTURES="phone|office" (a pattern on the fixture's name) narrow a run.
set -euo pipefail
cd "$(dirname "$0")/.."
CORES="${BENCH_CORES:-8,9}"
taskset -c "$CORES" npx vitest run -c bench/seeds.vitest.config.ts --reporter=dot 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^(seed [0-9]|recall|fixture )|Test Files' || true

#!/usr/bin/env bash
# Recall on the scanned and photographed fixtures in the desktop window, over several noise seeds.
# BENCH_CORES="8,9" pins the run to two cores of a larger machine, so that its times are a two-core
# machine's. SEEDS="1 2 3", FIXTURES="phone|office" (a pattern on the fixture's name) and BURN=0 narrow a run.
set -euo pipefail
cd "$(dirname "$0")/.."
pin=()
if [[ -n "${BENCH_CORES:-}" ]]; then pin=(taskset -c "$BENCH_CORES"); fi
"${pin[@]}" npx vitest run -c bench/seedsDesktop.vitest.config.ts --reporter=dot 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^(seed [0-9]|recall|fixture )|Test Files|Error' || true

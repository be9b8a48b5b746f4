#!/usr/bin/env bash
# Node: time per clean rendered page and words read right, for each English model and engine setting.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vitest run -c bench/readerModels.vitest.config.ts --reporter=dot 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | grep --line-buffered -aE '^models|^  |Test Files|Error' || true

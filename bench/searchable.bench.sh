#!/usr/bin/env bash
# Desktop window: time per page to make a burnt PDF searchable, and the bytes the text layer adds.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vitest run -c bench/searchable.vitest.config.ts --reporter=dot 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | grep --line-buffered -aE '^searchable|Test Files|Error' || true

#!/usr/bin/env bash
# Desktop window: page time from each long action to the first frame that shows a sign of it, and the typing lag in the search field.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vitest run -c bench/signs.vitest.config.ts --reporter=dot 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | grep --line-buffered -aE '^signs|Test Files|Error' || true

#!/usr/bin/env bash
# Page strip in the desktop window on a 200-page document: first thumbnails, the page's thread
# while thumbnails are drawn and the strip is scrolled, a jump from the strip, thumbnails after it.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vitest run -c bench/strip.vitest.config.ts --reporter=dot 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | grep --line-buffered -aE '^strip|Test Files|Error' || true

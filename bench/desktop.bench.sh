#!/usr/bin/env bash
# Desktop window: open + detect and burn + verify in the real shell against pdftotext and
# mutool draw -r 144 + img2pdf on the same files; a 24 MP photo; the web process's memory on 200 pages.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vitest run -c bench/desktop.vitest.config.ts --reporter=dot 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | grep --line-buffered -aE '^(desktop|load)|Test Files|Error' || true

#!/usr/bin/env bash
# Burn: our PDF writer in headless Chromium against mutool draw -r 144 + img2pdf on the same PDFs.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vitest run -c bench/burn.vitest.config.ts --reporter=dot 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | grep -aE '^burn |Test Files|Error' || true

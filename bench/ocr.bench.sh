#!/usr/bin/env bash
# Reading scanned pages on the device: seconds per page at 200 and 300 dpi and recall on the
# scanned fixtures, in Chromium and in the desktop shell.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vitest run -c bench/ocr.vitest.config.ts --reporter=dot 2>&1 | grep -E 'chromium|desktop shell|Test Files' || true

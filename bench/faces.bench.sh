#!/usr/bin/env bash
# Face detector: recall and false positives on the face-api demo photos, and time per photo.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vitest run -c bench/faces.vitest.config.ts --reporter=dot 2>&1 | grep -v '^\s*$' | grep -E 'faces|false|MP|ms|recall|Test Files' || true

#!/usr/bin/env bash
# Face detector: recall and false positives on real photos (face-api's demo photos, scikit-image's
# when installed), and time per photo.
set -euo pipefail
cd "$(dirname "$0")/.."
# scikit-image's sample photos join the set when python3-skimage is installed (or SKIMAGE_DATA names them).
skimage_data=${SKIMAGE_DATA:-/usr/lib/python3/dist-packages/skimage/data}
if [ -f "$skimage_data/astronaut.png" ]; then export VITE_SKIMAGE_DATA="$skimage_data"; fi
npx vitest run -c bench/faces.vitest.config.ts --reporter=dot 2>&1 | grep -v '^\s*$' | grep -E 'faces|false|MP|ms|recall|Test Files' || true

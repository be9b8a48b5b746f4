#!/usr/bin/env bash
# Text detection throughput: items per second over a generated 200-page document.
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/detect.bench.mjs

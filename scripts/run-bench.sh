#!/usr/bin/env bash
# Runs every benchmark under bench/ and prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
for b in bench/*.bench.sh; do
  echo "=== $(basename "$b" .bench.sh) ==="
  bash "$b"
done

#!/usr/bin/env bash
# Runs every test layer, each with its own summary, and fails if any layer fails.
set -uo pipefail
cd "$(dirname "$0")/.."
failed=()
passed=0

layer() {
  local name=$1; shift
  echo "=== $name ==="
  if "$@"; then passed=$((passed + 1)); else failed+=("$name"); fi
}

layer typecheck npx tsc --noEmit -p .
layer unit npx vitest run --project unit
layer browser npx vitest run --project browser
layer native ctest --test-dir build/cmake --output-on-failure
layer e2e npx vitest run --project e2e

echo "layers: $passed passed, ${#failed[@]} failed"
if ((${#failed[@]})); then
  echo "Failed layers: ${failed[*]}"
  exit 1
fi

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

# Each Vitest layer also writes a JSON report, so the failures can be named again at the very end.
reports=build/test-reports
rm -rf "$reports" && mkdir -p "$reports"
vitest_layer() {
  local name=$1
  layer "$name" npx vitest run --project "$name" --reporter=default --reporter=json --outputFile.json="$reports/$name.json"
}

layer typecheck npx tsc --noEmit -p .
vitest_layer unit
vitest_layer browser
layer native ctest --test-dir build/cmake --output-on-failure
vitest_layer e2e

echo "layers: $passed passed, ${#failed[@]} failed"
if ((${#failed[@]})); then
  node scripts/print-failures.mjs "$reports"/*.json
  echo "Failed layers: ${failed[*]}"
  exit 1
fi

#!/usr/bin/env bash
# Opens the desktop window when there is a display; otherwise serves the same built app to a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/shell/murkel-studio
fi
echo "No display found: serving Murkel Studio at http://127.0.0.1:4173 (open it in a browser; Ctrl+C stops)."
exec npx vite preview --host 127.0.0.1 --port 4173 --strictPort

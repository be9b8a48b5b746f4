#!/usr/bin/env bash
# Opens the desktop window when there is a display; otherwise serves the same built app to a browser.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  status=0
  build/shell/murkel-studio || status=$?
  # 101 is a failed start-up, in practice a display that is named but cannot be opened (a closed
  # X forwarding, say); the app is still of use in a browser then.
  if [ "$status" -ne 101 ]; then
    exit "$status"
  fi
  echo "The desktop window could not be opened: serving Murkel Studio at http://127.0.0.1:4173 instead (open it in a browser; Ctrl+C stops)."
else
  echo "No display found: serving Murkel Studio at http://127.0.0.1:4173 (open it in a browser; Ctrl+C stops)."
fi
# --bypass-lock: Vite otherwise refuses to serve while any other preview of this project runs (a test
# server, for instance), even on another port.
exec npx vite preview --host 127.0.0.1 --port 4173 --strictPort --bypass-lock

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No graphical session to open the windows in: show the same picture headless.
  build/src/render/implicurve-render -o implicurve-demo.png
  echo "No display found, so the windows cannot open here. The default picture was" >&2
  echo "drawn headless into implicurve-demo.png; in a desktop session run" >&2
  echo "build/src/gui/implicurve (or: xvfb-run -a build/src/gui/implicurve)." >&2
  exit 0
fi
exec build/src/gui/implicurve "$@"

#!/usr/bin/env bash
# Installs what the program needs, builds only the two programs, and starts
# the desktop program (arguments go to it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --program
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DIMPLICURVE_TESTS=OFF -DIMPLICURVE_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target implicurve implicurve-render
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No graphical session to open the windows in: show the same picture headless.
  build/src/render/implicurve-render -o implicurve-demo.png
  echo "No display found, so the windows cannot open here. The default picture was" >&2
  echo "drawn headless into implicurve-demo.png; in a desktop session run" >&2
  echo "build/src/gui/implicurve (or: xvfb-run -a build/src/gui/implicurve)." >&2
  exit 0
fi
exec build/src/gui/implicurve "$@"

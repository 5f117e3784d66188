#!/usr/bin/env bash
# Remakes docs/screenshot.png: both windows after Start with the defaults, as
# the program's own windows draw them under a virtual X server. Builds nothing:
#   scripts/screenshot.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tool="$build/src/gui/implicurve_screenshot"
if [ ! -x "$tool" ]; then
  echo "screenshot: $tool not found; build first (scripts/build.sh)" >&2
  exit 1
fi
mkdir -p docs
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" "$tool" docs/screenshot.png
echo "wrote docs/screenshot.png"

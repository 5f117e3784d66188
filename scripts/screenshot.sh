#!/usr/bin/env bash
# Remakes the README's screenshots under a virtual X server, as the program's
# own windows draw them: docs/screenshot.png (Start with the defaults),
# docs/screenshot-paper.png (graph paper, three curves in the list) and
# docs/screenshot-scale2.png (the defaults at QT_SCALE_FACTOR=2). Builds nothing:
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
# Each shot starts from the default preferences, and what the tool sets stays
# out of the user's own.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
shot() {
  local home
  home=$(mktemp -d -p "$config")
  XDG_CONFIG_HOME=$home QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 2400x1800x24" "$tool" "$@"
}
shot docs/screenshot.png
shot --paper docs/screenshot-paper.png
QT_SCALE_FACTOR=2 shot docs/screenshot-scale2.png
echo "wrote docs/screenshot.png, docs/screenshot-paper.png, docs/screenshot-scale2.png"

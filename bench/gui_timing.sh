#!/usr/bin/env bash
# Runs bench/gui_timing.cpp under a virtual X server, with a real repaint of
# the plane per batch of rows.  Usage: bench/gui_timing.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" "$build/bench/implicurve_gui_timing"

#!/usr/bin/env bash
# Runs bench/gui_timing.cpp under a virtual X server, with a real repaint of
# the plane per batch of rows, then the redraw of three presets at
# QT_SCALE_FACTOR 1 and 2 (four times the pixels; the goal is under 4 times
# the time).  Usage: bench/gui_timing.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
run() { QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1200x24" "$build/bench/implicurve_gui_timing" "$@"; }
run
single=$(QT_SCALE_FACTOR=1 run --redraw)
double=$(QT_SCALE_FACTOR=2 run --redraw)
printf '%-62s %8s\n' "redraw of three presets with T, QT_SCALE_FACTOR=1" "$single"
printf '%-62s %8s\n' "the same at QT_SCALE_FACTOR=2 (goal: under 4x)" "$double"
awk -v a="$single" -v b="$double" 'BEGIN { printf "%-62s %8.2f\n", "ratio scale 2 / scale 1", b / a }'

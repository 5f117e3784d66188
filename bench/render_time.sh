#!/usr/bin/env bash
# Times whole implicurve-render processes for each preset, writing PNG, SVG
# and PDF side by side.
# Usage: bench/render_time.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
render="$build/src/render/implicurve-render"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
presets=("((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2" "x^3+y^3-6*x*y" "y-sin(x)" "x^2+y^2-2" "x^2-y^2-2" "x^2-y^2")
printf '%-36s %s\n' "equation" "ms per process: png svg pdf"
for eq in "${presets[@]}"; do
  line=$(printf '%-36s' "$eq")
  for format in png svg pdf; do
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$render" -e "$eq" -o "$out/p.$format"; done
    end=$(date +%s%N)
    line+=$(awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf " %6.1f", ns / 1e6 / n }')
  done
  echo "$line"
done

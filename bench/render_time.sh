#!/usr/bin/env bash
# Times whole implicurve-render processes (PNG included) for each preset.
# Usage: bench/render_time.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
render="$build/src/render/implicurve-render"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
presets=("((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2" "x^3+y^3-6*x*y" "y-sin(x)" "x^2+y^2-2" "x^2-y^2-2" "x^2-y^2")
printf '%-36s %s\n' "equation" "ms per process"
for eq in "${presets[@]}"; do
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$render" -e "$eq" -o "$out/p.png"; done
  end=$(date +%s%N)
  awk -v eq="$eq" -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%-36s %.1f\n", eq, ns / 1e6 / n }'
done

#!/usr/bin/env bash
# Times, side by side in one run, a whole certified implicurve-render process
# against a whole matplotlib process drawing the uncertified contour f = 0 of
# the same preset on a 500 x 500 grid over -5..5 (Debian python3-matplotlib;
# a reference for speed only). Prints the median of RUNS processes each.
# Usage: bench/certified_vs_contour.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
render="$build/src/render/implicurve-render"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat >"$out/contour.py" <<'PY'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
f = sys.argv[1].replace("^", "**").replace("sin", "np.sin")
x, y = np.meshgrid(np.linspace(-5, 5, 500), np.linspace(-5, 5, 500))
fig = plt.figure(figsize=(5, 5), dpi=100)
plt.contour(x, y, eval(f), levels=[0])
fig.savefig(sys.argv[2])
PY

median_ms() { # command...
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)] / 1000}'
}

presets=("((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2" "x^3+y^3-6*x*y" "y-sin(x)" "x^2+y^2-2" "x^2-y^2-2" "x^2-y^2")
printf '%-34s %12s %12s %7s\n' "preset" "certified ms" "contour ms" "ratio"
for eq in "${presets[@]}"; do
  ours=$(median_ms "$render" --certified -e "$eq" -o "$out/c.png")
  theirs=$(median_ms python3 "$out/contour.py" "$eq" "$out/m.png")
  printf '%-34s %12s %12s %7.3f\n' "$eq" "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"
done

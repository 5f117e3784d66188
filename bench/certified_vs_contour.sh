#!/usr/bin/env bash
# Times, side by side in one run, a whole certified implicurve-render process
# against a whole matplotlib process drawing the uncertified contour f = 0 of
# the same preset on a 500 x 500 grid over -5..5 (Debian python3-matplotlib;
# a reference for speed only). Prints the median of RUNS processes each.
# Then the heavy oscillating picture sin(x*y)-0.5 over -100..100 at
# 2000 x 2000: the plain scan, the certified one and the contour, the median
# of HEAVY_RUNS each, and the certified time over the plain one.
# Usage: bench/certified_vs_contour.sh [BUILD_DIR] [RUNS] [HEAVY_RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
heavy_runs=${3:-3}
render="$build/src/render/implicurve-render"
out=$(mktemp -d)
# Debian's own python3 has python3-matplotlib; a python3 earlier on the PATH
# (a version manager's) may not.
python=python3
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c "import matplotlib" 2>/dev/null; then python=$candidate; break; fi
done
trap 'rm -rf "$out"' EXIT
cat >"$out/contour.py" <<'PY'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
f = sys.argv[1].replace("^", "**").replace("sin", "np.sin")
r, n = (float(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) > 4 else (5.0, 500)
x, y = np.meshgrid(np.linspace(-r, r, n), np.linspace(-r, r, n))
fig = plt.figure(figsize=(n / 100, n / 100), dpi=100)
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

# The contour column needs Debian's python3-matplotlib; without it, n/a.
contour_ms() { # equation [half-width grid]
  if "$python" -c "import matplotlib" 2>/dev/null; then
    median_ms "$python" "$out/contour.py" "$@"
  else
    echo n/a
  fi
}
ratio() { [ "$2" = n/a ] && echo n/a || printf '%.3f' "$(echo "$1 / $2" | bc -l)"; }

presets=("((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2" "x^3+y^3-6*x*y" "y-sin(x)" "x^2+y^2-2" "x^2-y^2-2" "x^2-y^2")
printf '%-34s %12s %12s %7s\n' "preset" "certified ms" "contour ms" "ratio"
for eq in "${presets[@]}"; do
  ours=$(median_ms "$render" --certified -e "$eq" -o "$out/c.png")
  theirs=$(contour_ms "$eq" "$out/m.png")
  printf '%-34s %12s %12s %7s\n' "$eq" "$ours" "$theirs" "$(ratio "$ours" "$theirs")"
done

heavy="sin(x*y)-0.5"
window=(--x1 -100 --x2 100 --y1 -100 --y2 100 --size 2000x2000)
runs=$heavy_runs
plain=$(median_ms "$render" -e "$heavy" "${window[@]}" -o "$out/p.png")
certified=$(median_ms "$render" --certified -e "$heavy" "${window[@]}" -o "$out/c.png")
contour=$(contour_ms "$heavy" "$out/m.png" 100 2000)
echo
printf '%-34s %12s %12s %12s %9s\n' "2000 x 2000 over -100..100" "plain ms" "certified ms" "contour ms" "cert/plain"
printf '%-34s %12s %12s %12s %9.2f\n' "$heavy" "$plain" "$certified" "$contour" "$(echo "$certified / $plain" | bc -l)"

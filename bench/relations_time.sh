#!/usr/bin/env bash
# Times, side by side in one run, whole implicurve-render processes drawing
# relations against the curves they come from: the region x^2+y^2<4 against
# the certified curve x^2+y^2-4 (500 x 500), and the rewriting of blanks and
# "=" against the same text without them. When python3 has matplotlib, a
# whole matplotlib process filling the same region with contourf on a
# 500 x 500 grid is timed too (a reference for speed only). Prints the median
# wall time of RUNS processes each, and the median CPU time (user + system).
# Usage: bench/relations_time.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
render="$build/src/render/implicurve-render"
out=$(mktemp -d)
# Debian's own python3 has python3-matplotlib; a python3 earlier on the PATH
# (a version manager's) may not.
python=python3
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c "import matplotlib" 2>/dev/null; then python=$candidate; break; fi
done
trap 'rm -rf "$out"' EXIT
cat >"$out/contourf.py" <<'PY'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
x, y = np.meshgrid(np.linspace(-5, 5, 500), np.linspace(-5, 5, 500))
fig = plt.figure(figsize=(5, 5), dpi=100)
plt.contourf(x, y, x**2 + y**2 - 4, levels=[-np.inf, 0])
fig.savefig(sys.argv[1])
PY

# "wall cpu" in milliseconds, each the median of RUNS processes.
median_ms() { # command...
  local walls=() cpus=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%U %S" -o "$out/cpu" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    walls+=($(((end - start) / 1000)))
    cpus+=($(awk '{printf "%d", ($1 + $2) * 1000000}' "$out/cpu"))
  done
  local wall cpu
  wall=$(printf '%s\n' "${walls[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)] / 1000}')
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)] / 1000}')
  echo "$wall $cpu"
}

row() { # label command...
  local label=$1
  shift
  read -r wall cpu < <(median_ms "$@")
  printf '%-44s %10s %10s\n' "$label" "$wall" "$cpu"
}

printf '%-44s %10s %10s\n' "500 x 500, whole process" "wall ms" "cpu ms"
row "region x^2+y^2<4" "$render" -e "x^2+y^2<4" -o "$out/r.png"
row "certified x^2+y^2-4" "$render" --certified -e "x^2+y^2-4" -o "$out/c.png"
row "plain x^2+y^2-4" "$render" -e "x^2+y^2-4" -o "$out/p.png"
row "plain x^2 + y^2 - 4 (blanks)" "$render" -e "x^2 + y^2 - 4" -o "$out/b.png"
row "plain x^2 + y^2 = 4" "$render" -e "x^2 + y^2 = 4" -o "$out/e.png"
row "plain (x^2+y^2)-(4)" "$render" -e "(x^2+y^2)-(4)" -o "$out/d.png"
if "$python" -c "import matplotlib, numpy" 2>/dev/null; then
  row "matplotlib contourf x^2+y^2-4 < 0" "$python" "$out/contourf.py" "$out/m.png"
else
  echo "matplotlib contourf: not measured (python3 has no matplotlib here)"
fi

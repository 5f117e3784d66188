#!/usr/bin/env bash
# Times whole implicurve-render processes: --version and the default picture
# (start-up: what the dynamic loader brings in and the pages the process
# touches show here) beside /bin/true, wall and CPU time and page faults
# (GNU time), then each preset
# writing PNG, SVG and PDF side by side.
# Usage: bench/render_time.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
render="$build/src/render/implicurve-render"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
presets=("((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2" "x^3+y^3-6*x*y" "y-sin(x)" "x^2+y^2-2" "x^2-y^2-2" "x^2-y^2")
# "wall cpu" milliseconds per process of the command, run `runs` times in a
# subshell whose children's CPU time (user + system) the shell's `times`
# gives: the figure to compare on a loaded machine, where the wall time also
# counts the waits for a core.
per_process() {
  (
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
    end=$(date +%s%N)
    times >"$out/times" # in this shell: a pipe's side would have no children
    tail -n 1 "$out/times" | tr 'ms' '  ' |
      awk -v ns=$((end - start)) -v n="$runs" '{ printf "%7.2f %7.2f", ns / 1e6 / n, ($1 * 60 + $2 + $3 * 60 + $4) * 1e3 / n }'
  )
}
# The page faults of one run: each first touch of a page, which under a
# hypervisor costs far more than the page's bytes.
faults() {
  /usr/bin/time -f "%R" -o "$out/faults" "$@" >/dev/null
  printf '%7s' "$(cat "$out/faults")"
}
printf '%-36s %s\n' "" "ms per process: wall, cpu; page faults"
printf '%-36s %s\n' "/bin/true (the floor of any process)" "$(per_process /bin/true) $(faults /bin/true)"
printf '%-36s %s\n' "--version" "$(per_process "$render" --version) $(faults "$render" --version)"
printf '%-36s %s\n' "default picture (png)" "$(per_process "$render" -o "$out/d.png") $(faults "$render" -o "$out/d.png")"
echo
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

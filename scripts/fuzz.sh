#!/usr/bin/env bash
# Runs the fuzz targets for a bounded time each, starting from the seed
# corpora in fuzz/corpus (new inputs go to a scratch folder).
# Usage: scripts/fuzz.sh [build-dir] [equation-seconds] [bounds-seconds] [error-position-seconds]
#                       [session-seconds] [reading-seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {
  local target=$1 seconds=$2 corpus=${3:-${1%_fuzz}} status=0
  local log="$scratch/$target.log"
  mkdir -p "$scratch/$target"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=120 -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$scratch/$target" "fuzz/corpus/$corpus" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "$target: FAILED (the input is shown above)"
    return "$status"
  fi
  echo "$target: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') inputs in ${seconds}s, no fault"
}

run equation_fuzz "${2:-40}"
run bounds_fuzz "${3:-20}"
run error_position_fuzz "${4:-20}" equation
run session_fuzz "${5:-10}"
run reading_fuzz "${6:-10}" equation

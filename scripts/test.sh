#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, the same
# suite again under AddressSanitizer and UBSan, and a bounded fuzzing run.
#   --quick   the plain suite only
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = "--quick" ] && quick=1
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

bash scripts/install-deps.sh

echo "== build and test"
bash scripts/build.sh -DIMPLICURVE_TESTS=ON -DIMPLICURVE_BENCH=ON
ctest --test-dir build --output-on-failure -j"$jobs"
[ "$quick" -eq 1 ] && exit 0

echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIMPLICURVE_SANITIZE=ON -DIMPLICURVE_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# Leak checking stays off: the window system's libraries keep caches for the
# life of the process.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== fuzzing"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIMPLICURVE_FUZZ=ON \
  -DIMPLICURVE_GUI=OFF -DIMPLICURVE_TESTS=OFF -DIMPLICURVE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target equation_fuzz bounds_fuzz error_position_fuzz session_fuzz reading_fuzz
bash scripts/fuzz.sh build-fuzz "${FUZZ_SECONDS:-40}" "${FUZZ_BOUNDS_SECONDS:-20}" "${FUZZ_POSITION_SECONDS:-20}" \
  "${FUZZ_SESSION_SECONDS:-10}" "${FUZZ_READING_SECONDS:-10}"

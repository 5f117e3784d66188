#!/usr/bin/env bash
# Remakes src/render/implicurve-render.1 from the renderer's --help and
# --version (Debian's help2man) and the extra sections beside it. Builds nothing:
#   scripts/make-manpage.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
help2man --no-info --section 1 --name "draw implicit plane curves f(x,y) = 0 into a picture" \
  --include src/render/implicurve-render.h2m --output src/render/implicurve-render.1 \
  "$build/src/render/implicurve-render"
echo "wrote src/render/implicurve-render.1"

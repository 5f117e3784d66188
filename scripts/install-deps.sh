#!/usr/bin/env bash
# Installs the Debian packages that are missing; skips apt when everything is
# already there.
#   install-deps.sh            what the build, the tests and the benchmarks need
#   install-deps.sh --program  only what building and running the program needs
set -euo pipefail

program=(
  cmake g++ make pkg-config
  qt6-base-dev libdeflate-dev fonts-dejavu-core nlohmann-json3-dev libcairo2-dev libturbojpeg0-dev
  python3-dev pybind11-dev python3-pybind11 python3-numpy
)
development=(
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libmpfr-dev
  libmuparser-dev
  xvfb xauth
  clang libclang-rt-14-dev
  help2man dpkg-dev file
  locales clang-format
  libxml2-utils poppler-utils librsvg2-bin
  python3-matplotlib python3-sympy python3-pytest python3-nbclient python3-ipykernel python3-venv python3-pip
)

packages=("${program[@]}")
[ "${1:-}" = "--program" ] || packages+=("${development[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The desktop program's tests run once more under a locale whose decimal
# separator is a comma.
if [ "${1:-}" != "--program" ] && ! locale -a 2>/dev/null | grep -ix 'cs_CZ\.utf-\?8' >/dev/null; then
  echo "Generating the locale cs_CZ.UTF-8"
  "${sudo_cmd[@]}" localedef -i cs_CZ -c -f UTF-8 -A /usr/share/locale/locale.alias cs_CZ.UTF-8
fi

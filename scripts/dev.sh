#!/usr/bin/env bash
# Sets up a Debian machine, builds, and runs the program or its tests.
#   scripts/dev.sh run    build and start the calculator
#   scripts/dev.sh test   build and run every test through CTest
# Extra arguments after "test" go to ctest.
# The environment may choose the build: BUILD_DIR (default build), GENERATOR
# (default Ninja), CONFIG (the configuration of a multi-config generator),
# CMAKE_ARGS, and CXX for the compiler.
set -euo pipefail

cd "$(dirname "$0")/.."
mode=${1:-}
[ $# -gt 0 ] && shift
case "$mode" in
  run|test) ;;
  *) echo "usage: $0 run|test [ctest arguments]" >&2; exit 2 ;;
esac

packages=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core)
# The tests read the cut sheet's PDF back with pdftotext and pdfinfo.
[ "$mode" = test ] && packages+=(poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=${BUILD_DIR:-build}
config=()
[ -n "${CONFIG:-}" ] && config=(--config "$CONFIG")
cmake -S . -B "$build" -G "${GENERATOR:-Ninja}" ${CMAKE_ARGS:-}
cmake --build "$build" "${config[@]}"

if [ "$mode" = run ]; then
  exec "$build/app/${CONFIG:+$CONFIG/}series-section"
fi
# One test program per processor at a time: each is a process of its own.
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)" ${CONFIG:+-C "$CONFIG"} "$@"

#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $VANTORO_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${VANTORO_CMAKE_ARGS:-}
fi
cmake --build "$build" -- -k 0

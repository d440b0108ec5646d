#!/usr/bin/env bash
# Builds everything, then runs every test with CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
start=$(date +%s)
"$root/scripts/build.sh"
built=$(date +%s)
echo "build took $((built - start)) s"
cd "$build"
# Twice as many tests as cores: the whole-terminal cases mostly wait on their windows.
ctest --output-on-failure -j "$(( $(nproc) * 2 ))" "$@"
echo "tests took $(( $(date +%s) - built )) s"

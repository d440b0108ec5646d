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
ctest --output-on-failure -j "$(nproc)" "$@"
echo "tests took $(( $(date +%s) - built )) s"

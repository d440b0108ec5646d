#!/usr/bin/env bash
# Builds everything, then runs every test with CTest.
#   scripts/run-tests.sh [--build-only | --tests-only] [ctest options...]
# --build-only stops after the build, --tests-only runs the tests of the build there is (.ci/run
# runs the two apart, with the sanitized build beside the tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
step=all
case "${1:-}" in
  --build-only) step=build; shift ;;
  --tests-only) step=tests; shift ;;
esac
start=$(date +%s)
if [ "$step" != tests ]; then
  "$root/scripts/build.sh"
  echo "build took $(( $(date +%s) - start )) s"
fi
[ "$step" = build ] && exit 0
built=$(date +%s)
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
echo "tests took $(( $(date +%s) - built )) s"

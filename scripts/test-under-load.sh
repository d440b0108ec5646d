#!/usr/bin/env bash
# Runs the whole test suite several times under load and lists every test that failed in any run:
# CTest runs twice as many tests at once as there are cores while a CPU hog keeps half the cores
# busy. The build must exist (scripts/run-tests.sh makes it). Not run by the tests.
#
#   scripts/test-under-load.sh [-n RUNS] [--cores LIST] [-- ctest options...]
#     -n RUNS        how many runs (default 5)
#     --cores LIST   pin the tests and the hog to these CPUs, as taskset takes them
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
runs=5
cores=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --) shift; break ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "test-under-load.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -f "$build/CTestTestfile.cmake" ] || { echo "test-under-load.sh: no build in $build (run scripts/run-tests.sh first)" >&2; exit 2; }

pin=()
if [ -n "$cores" ]; then
  pin=(taskset -c "$cores")
fi
n=$("${pin[@]}" nproc)
hogs=$(( n / 2 ))
[ "$hogs" -lt 1 ] && hogs=1
jobs=$(( 2 * n ))

hog_pids=()
stop_hogs() {
  for p in "${hog_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  hog_pids=()
}
trap stop_hogs EXIT

out=$(mktemp -d "${TMPDIR:-/tmp}/vantoro-load.XXXXXX")
declare -A failed=()
echo "test-under-load: $runs runs, ctest -j $jobs on $n cores${cores:+ ($cores)}, $hogs busy with a CPU hog"
for i in $(seq 1 "$runs"); do
  for _ in $(seq 1 "$hogs"); do
    "${pin[@]}" sh -c 'while :; do :; done' &
    hog_pids+=($!)
  done
  start=$(date +%s)
  status=0
  (cd "$build" && "${pin[@]}" ctest -j "$jobs" --output-on-failure "$@") >"$out/run$i.log" 2>&1 || status=$?
  stop_hogs
  # Only CTest's list of failed tests counts; a test skipped for want of a display is listed
  # among those that "did not run" and is no failure.
  list=$(sed -n '/^The following tests FAILED:/,/^[^[:space:]]/p' "$out/run$i.log" |
    sed -n -E 's/^[[:space:]]*[0-9]+ - ([^ ]+) \(.*$/\1/p' | sort -u)
  summary=$(grep -E '^[0-9]+% tests passed' "$out/run$i.log" || echo "no summary (ctest exited $status)")
  echo "run $i: $(( $(date +%s) - start )) s, $summary"
  for t in $list; do
    failed[$t]=$(( ${failed[$t]:-0} + 1 ))
    echo "  failed: $t"
  done
done
echo "test-under-load: logs in $out"
if [ ${#failed[@]} -eq 0 ]; then
  echo "test-under-load: no test failed in $runs runs"
  exit 0
fi
echo "test-under-load: tests that failed (runs out of $runs):"
for t in "${!failed[@]}"; do echo "  ${failed[$t]}  $t"; done | sort -k2
exit 1

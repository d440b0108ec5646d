#!/usr/bin/env bash
# Runs the whole test suite several times under load and lists every test that failed in any run:
# CTest runs twice as many tests at once as there are cores while CPU hogs keep half the cores
# busy. The build must exist (scripts/run-tests.sh makes it). Not run by the tests.
#
#   scripts/test-under-load.sh [-n RUNS] [--cores LIST] [--hogs N] [--market] [-- ctest options...]
#     -n RUNS        how many runs (default 5)
#     --cores LIST   pin the tests, the hogs and the market to these CPUs, as taskset takes them
#     --hogs N       how many CPU hogs (default half the cores, at least 1; 0 for none)
#     --market       a local market (scripts/local-market.sh) on its default ports, or the
#                    VANTORO_LOCAL_MARKET_*_PORT ones, the whole time, as when a trader's terminal
#                    runs beside the tests; it must still be up at the end
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
runs=5
cores=""
hogs=""
market=0
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --hogs) hogs=$2; shift 2 ;;
    --market) market=1; shift ;;
    --) shift; break ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "test-under-load.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -f "$build/CTestTestfile.cmake" ] || { echo "test-under-load.sh: no build in $build (run scripts/run-tests.sh first)" >&2; exit 2; }

pin=()
if [ -n "$cores" ]; then
  pin=(taskset -c "$cores")
fi
n=$("${pin[@]}" nproc)
if [ -z "$hogs" ]; then
  hogs=$(( n / 2 ))
  [ "$hogs" -lt 1 ] && hogs=1
fi
case "$hogs" in
  '' | *[!0-9]*) echo "test-under-load.sh: --hogs takes a number" >&2; exit 2 ;;
esac
jobs=$(( 2 * n ))

out=$(mktemp -d "${TMPDIR:-/tmp}/vantoro-load.XXXXXX")
hog_pids=()
stop_hogs() {
  for p in "${hog_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  hog_pids=()
}
market_app="$out/market"
cleanup() {
  stop_hogs
  if [ "$market" = 1 ]; then local_market_stop "$market_app"; fi
}
trap cleanup EXIT

if [ "$market" = 1 ]; then
  # shellcheck source=local-market.sh
  . "$root/scripts/local-market.sh"
  mkdir -p "$market_app/Temp"
  local_market_start "$market_app" "$build/bin/vantoro-localmarket" "$market_app/Temp/localmarket.log" || exit 1
  if [ -n "$cores" ]; then taskset -pc "$cores" "$local_market_pid" > /dev/null; fi
  echo "test-under-load: local market (pid $local_market_pid) on ports $local_market_quote_port," \
    "$local_market_order_port and $local_market_cloud_port"
fi

declare -A failed=()
echo "test-under-load: $runs runs, ctest -j $jobs on $n cores${cores:+ ($cores)}, $hogs CPU hogs"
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
if [ "$market" = 1 ] && ! kill -0 "$local_market_pid" 2>/dev/null; then
  echo "test-under-load: the local market ended during the runs (its log: $market_app/Temp/localmarket.log)"
  failed[local-market]=1
fi
if [ ${#failed[@]} -eq 0 ]; then
  echo "test-under-load: no test failed in $runs runs"
  exit 0
fi
echo "test-under-load: tests that failed (runs out of $runs):"
for t in "${!failed[@]}"; do echo "  ${failed[$t]}  $t"; done | sort -k2
exit 1

#!/usr/bin/env bash
# The terminal benchmark: the whole terminal (DeskHost started by scripts/start-terminal.sh on a
# virtual display) logged in to the local market, a board of 2,000 generated stocks on the page,
# the market moving the watched symbols at 20,000 and at 1,000 updates a second. For each rate
# and run it prints the GUI thread's and DeskHost's CPU share, the latency from the market's
# send stamp to the painted cell (p50, p99, max) and DeskHost's resident size; then min / median
# / max over the runs, DeskHost's start to its log-in window beside a bare Qt dialog's (time and
# resident size), and the local market's own CPU share at 20 updates a second and the rate it
# serves at 100,000. Loopback only; every run stops by itself.
#
#   scripts/bench-terminal.sh [--runs N] [--seconds S] [--rates "20000 1000"] [--shots FOLDER] [--no-build]
# (--no-build: runs what the build folder holds as it is)
#
# Needs Xvfb, fluxbox and xdotool (scripts/install-deps.sh); builds what it runs (-j3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
runs=3
seconds=20
rates="20000 1000"
shots=
no_build=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rates) rates=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    --no-build) no_build=1; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
for tool in Xvfb fluxbox xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "bench-terminal: $tool is not installed (scripts/install-deps.sh brings it); nothing measured." >&2
    exit 0
  fi
done
if [ "$no_build" -eq 0 ]; then
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja ${VANTORO_CMAKE_ARGS:-} >&2
  fi
  cmake --build "$build" --target terminalbench -- -j3 >&2
fi
program=$build/bench/terminalbench
[ -n "$shots" ] && mkdir -p "$shots"

# min / median / max of the numbers on stdin.
spread() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s / %s / %s", v[1], m, v[NR] }'
}
# The value of key=value in each line on stdin, without a trailing %.
field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p"; }

status=0
for rate in $rates; do
  lines=
  for run in $(seq 1 "$runs"); do
    args=(--rate "$rate" --seconds "$seconds")
    [ -n "$shots" ] && args+=(--shots "$shots")
    # A run that cannot start the terminal says why and counts as missing.
    if line=$(timeout $((seconds + 600)) "$program" "${args[@]}"); then
      echo "run $run: $line"
      lines+="$line"$'\n'
    else
      echo "run $run at $rate/s failed" >&2
      status=1
    fi
  done
  echo "== $rate updates/s, $runs runs (min / median / max)"
  for key in gui process p50_ms p99_ms max_ms rss_mb; do
    printf '  %-8s %s\n' "$key" "$(printf '%s' "$lines" | field "$key" | spread)"
  done
done

# The start: DeskHost to its log-in window beside a bare Qt dialog, and their resident sizes there.
lines=
for run in $(seq 1 "$runs"); do
  if line=$(timeout 900 "$program" --startup 1); then
    echo "run $run: $line"
    lines+="$line"$'\n'
  else
    echo "start-up run $run failed" >&2
    status=1
  fi
done
echo "== start-up to the log-in window, $runs runs (min / median / max; aim: ratio <= 2, rss_ratio <= 2.5)"
for key in deskhost_ms dialog_ms ratio deskhost_rss_mb dialog_rss_mb rss_ratio probe_ms; do
  printf '  %-15s %s\n' "$key" "$(printf '%s' "$lines" | field "$key" | spread)"
done
# The verdict: met when every run meets both aims.
missed=$(printf '%s' "$lines" | awk '/^startup/ { n++; t = r = ""
    for (i = 1; i <= NF; i++) { if ($i ~ /^ratio=/) t = substr($i, 7); if ($i ~ /^rss_ratio=/) r = substr($i, 11) }
    if (t == "" || r == "" || t + 0 > 2 || r + 0 > 2.5) m++ }
  END { printf "%d %d", m + 0, n + 0 }')
set -- $missed
if [ "$2" -lt "$runs" ]; then
  echo "  verdict         missed: $(( runs - $2 )) of $runs runs gave no figure"
elif [ "$1" -eq 0 ]; then
  echo "  verdict         met in all $runs runs"
else
  echo "  verdict         missed in $1 of $runs runs"
fi

echo "== local market alone (min / median / max)"
for rate in 20 100000; do
  lines=
  for run in $(seq 1 "$runs"); do
    lines+="$(timeout 60 "$program" --market 1 --rate "$rate" --seconds 10)"$'\n'
  done
  printf '  %-6s/s  cpu %s %%  served %s /s\n' "$rate" "$(printf '%s' "$lines" | field process | spread)" \
    "$(printf '%s' "$lines" | sed -n 's/.*served=\([0-9.]*\).*/\1/p' | spread)"
done
exit $status

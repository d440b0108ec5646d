#!/usr/bin/env bash
# The terminal benchmark: the whole terminal (DeskHost started by scripts/start-terminal.sh on a
# virtual display) logged in to the local market, a board of 2,000 generated stocks on the page,
# the market moving the watched symbols at 20,000 and at 1,000 updates a second; then a board of
# 8,000 rows at 20,000 a second. For each rate
# and run it prints the GUI thread's and DeskHost's CPU share, the latency from the market's
# send stamp to the painted cell (p50, p99, max), DeskHost's resident size and each busy thread's
# CPU share and wake-ups per thousand updates; then min / median / max over the runs (per thread
# too) with the verdicts of the aims at 20,000 and 1,000; DeskHost's start to its log-in
# window beside a bare Qt dialog's (time and resident size) and the run command's start to the
# same window, with their verdicts; and the local market's own CPU share at 20 updates a second
# and the rate it serves at 100,000. Loopback only; every run stops by itself.
#
#   scripts/bench-terminal.sh [--runs N] [--seconds S] [--rates "20000 1000"] [--shots FOLDER] [--no-build] [--help]
# (--no-build: runs what the build folder holds as it is)
#
# Needs Xvfb, fluxbox and xdotool, and dbus-daemon for the start's session bus (scripts/install-deps.sh);
# builds what it runs (-j3).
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
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1 (--help lists the options)" >&2; exit 2 ;;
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
# verdict MISSED COUNTED: the verdict of an aim over the runs, in $said (a run without its figure
# counts as missed).
verdict() {
  if [ "$2" -lt "$runs" ]; then
    said="missed: $(( runs - $2 )) of $runs runs gave no figure"
  elif [ "$1" -eq 0 ]; then
    said="met in all $runs runs"
  else
    said="missed in $1 of $runs runs"
  fi
}

status=0
# runs_at RATE ROWS LABEL: the runs at one rate over ROWS watched rows, their figures in $lines,
# printed as min / median / max under LABEL.
runs_at() {
  lines=
  for run in $(seq 1 "$runs"); do
    args=(--rate "$1" --seconds "$seconds")
    [ "$2" != 2000 ] && args+=(--stocks "$2")
    [ -n "$shots" ] && args+=(--shots "$shots")
    # A run that cannot start the terminal says why and counts as missing.
    if line=$(timeout $((seconds + 600)) "$program" "${args[@]}"); then
      echo "run $run ($2 rows): $line"
      lines+="$line"$'\n'
    else
      echo "run $run at $1/s with $2 rows failed" >&2
      status=1
    fi
  done
  echo "== $3, $runs runs (min / median / max)"
  for key in gui process p50_ms p99_ms max_ms rss_mb wakeups_per_k; do
    printf '  %-8s %s\n' "$key" "$(printf '%s' "$lines" | field "$key" | spread)"
  done
  # Each busy thread by name (threads of one name summed within a run): its CPU share and its
  # wake-ups per thousand updates, min / median / max over the runs.
  printf '%s' "$lines" | sed -n 's/.* threads=\([^ ]*\).*/\1/p' | awk -F, '
    { delete cpu; delete woke
      for (i = 1; i <= NF; i++) {
        if (split($i, part, /[():%\/]+/) < 4) continue
        cpu[part[1]] += part[3]; woke[part[1]] += part[4]
      }
      for (n in cpu) { c[n] = c[n] " " cpu[n]; w[n] = w[n] " " woke[n] }
    }
    function spread(list,   v, k, m) {
      k = split(list, v, " ")
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
      m = (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
      return sprintf("%s / %s / %s", v[1], m, v[k])
    }
    END { for (n in c) printf "  thread %-15s cpu %% %s  wake-ups per 1000 updates %s\n", n, spread(c[n]), spread(w[n]) }' | sort
}

for rate in $rates; do
  runs_at "$rate" 2000 "$rate updates/s"
  # The aims at 20,000 updates a second over 2,000 watched rows: the GUI thread at most a tenth
  # busy, the whole terminal at most a tenth of a core, and 99 in 100 updates painted within
  # 50 ms of their send (a tick and a half of the board's 33 ms refresh); each met when every run is.
  # At 1,000 a second the whole terminal at most 4 % of a core: the quote threads wake for work,
  # not for each packet.
  aims=()
  [ "$rate" = 20000 ] && aims=("gui 10" "process 10" "p99_ms 50")
  [ "$rate" = 1000 ] && aims=("process 4" "p99_ms 50")
  if [ ${#aims[@]} -gt 0 ]; then
    for aim in "${aims[@]}"; do
      set -- $aim
      verdict $(printf '%s' "$lines" | field "$1" | awk -v most="$2" '{ n++; if ($1 + 0 > most) m++ } END { printf "%d %d", m + 0, n + 0 }')
      printf '  %-8s aim <= %s: %s\n' "$1" "$2" "$said"
    done
  fi
done

# A board of 8,000 rows (one category of generated stocks) at 20,000 updates a second: the same
# figures, without an aim of its own.
runs_at 20000 8000 "8000 rows at 20000 updates/s (no aim)"

# The start: DeskHost to its log-in window beside a bare Qt dialog, and their resident sizes
# there; and the run command's start (scripts/start-terminal.sh, what run-terminal.sh runs once
# its build is done) to the same window, with the local market already running and with the
# market started by it.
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
echo "== start-up to the log-in window, $runs runs (min / median / max)"
for key in deskhost_ms dialog_ms ratio deskhost_rss_mb dialog_rss_mb rss_ratio run_ms run_ratio run_start_ms run_start_ratio probe_ms; do
  printf '  %-15s %s\n' "$key" "$(printf '%s' "$lines" | field "$key" | spread)"
done
# The aims: DeskHost within 1.3 times the bare dialog's time and resident size, the run command's
# start within twice its time; each met when every run meets it.
for aim in "ratio 1.3" "rss_ratio 1.3" "run_ratio 2" "run_start_ratio 2"; do
  set -- $aim
  verdict $(printf '%s' "$lines" | field "$1" | awk -v most="$2" '{ n++; if ($1 + 0 > most) m++ } END { printf "%d %d", m + 0, n + 0 }')
  printf '  %-15s aim <= %s: %s\n' "$1" "$2" "$said"
done

echo "== local market alone (min / median / max)"
for rate in 20 100000; do
  lines=
  for run in $(seq 1 "$runs"); do
    lines+="$(timeout 60 "$program" --market 1 --rate "$rate" --seconds 10)"$'\n'
  done
  printf '  %-6s/s  cpu %s %%  served %s /s\n' "$rate" "$(printf '%s' "$lines" | field process | spread)" \
    "$(printf '%s' "$lines" | sed -n 's/.*served=\([0-9.]*\).*/\1/p' | spread)"
  # The market's own share at 20 updates a second: at most 3 % of a core in every run.
  if [ "$rate" = 20 ]; then
    verdict $(printf '%s' "$lines" | field process | awk '{ n++; if ($1 + 0 > 3) m++ } END { printf "%d %d", m + 0, n + 0 }')
    printf '  market cpu at 20/s aim <= 3: %s\n' "$said"
  fi
done
exit $status

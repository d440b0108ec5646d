#!/usr/bin/env bash
# Builds every benchmark, runs the hot paths' benchmarks several times (each measures its own
# reference beside it in the same run) and every other benchmark once, and prints one table:
# measure, aim, min / median / max over the runs, the reference's median, the per-run ratios
# (min / median / max), and the verdict. The machines are shared and noisy, so aims are judged
# on ratios to what was measured beside them; an aim is met only when every run meets it, and
# otherwise the table says in how many runs it was missed.
#
# The programs whose rows set two benchmarks of the same program against each other (the named
# lock and std::mutex, posts and the single-producer ring, MD5 and OpenSSL's, Blowfish and OpenSSL's,
# and the codecs' other figures with them) run each benchmark as 7 short repetitions of about
# 0.1 s, all of a program's repetitions in a random order (--benchmark_enable_random_interleaving),
# so that a change in the machine's speed falls on the subject and its reference alike; each run
# is then judged on the medians of its repetitions (the "median" aggregate rows of the JSON;
# every other program gives one plain row per benchmark, which the table reads instead). The
# paced posts take a second each and have no reference: they run apart, once per run.
#
#   scripts/run-benchmarks.sh [--runs N] [--table-only] [--no-build] [--results FOLDER] [--help]
#
# --table-only skips the benchmarks that have no row in the table. Raw results (Google
# Benchmark JSON) are kept in <build>/bench/results/ (or FOLDER). --no-build runs what the build
# folder holds as it is (another tree's build, read only). The terminal benchmark
# (scripts/bench-terminal.sh) runs after the table when it is there and xvfb-run is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
runs=5
table_only=0
no_build=0
results=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --table-only) table_only=1; shift ;;
    --no-build) no_build=1; shift ;;
    --results) results=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1 (--help lists the options)" >&2; exit 2 ;;
  esac
done

if [ "$no_build" -eq 1 ]; then
  mapfile -t targets < <(cd "$build/bench" 2>/dev/null && ls bench_* 2>/dev/null | sort -u)
else
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja ${VANTORO_CMAKE_ARGS:-} >&2
  fi
  mapfile -t targets < <(cmake --build "$build" --target help | sed -n 's/^\(bench_[A-Za-z0-9_]*\):.*/\1/p' | sort -u)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no benchmarks in $build (Google Benchmark missing?)" >&2
  exit 1
fi
# The board benchmark loads PriceLink and the shipped column sets from the application root,
# which only the full build lays out (its target depends on both; named here as well so that
# an older build folder gets them too).
extra=()
case " ${targets[*]} " in *" bench_tickerwall_boardfeed "* | *" bench_tickerwall_optionboard "*) extra=(PriceLink app_root) ;; esac
# The machine is shared: never more than three compile jobs. Build output goes to stderr, so
# that stdout holds the table alone.
[ "$no_build" -eq 1 ] || cmake --build "$build" --target "${targets[@]}" "${extra[@]}" -- -j3 >&2

bench=$build/bench
results=${results:-$bench/results}
rm -rf "$results"
mkdir -p "$results"

# The numpy/scipy reference of the option chain: Debian's python3 has them when the system's
# first python3 does not (a pyenv, a venv).
reference_python=""
for py in python3 /usr/bin/python3; do
  if command -v "$py" >/dev/null && "$py" -c 'import numpy, scipy.special' 2>/dev/null; then
    reference_python=$py
    break
  fi
done
[ -n "$reference_python" ] || echo "numpy/scipy not found: the option chain runs without its reference" >&2

# Program and benchmark filter of every benchmark that has a row in the table, and the name of
# its result files when it is not the program's (a program whose benchmarks run apart).
hot=(
  "bench_quote_realtime|BM_"
  "bench_quote_realtime|BM_DecodeApplyAndPostNotices|bench_quote_realtime_onecore"
  "bench_platform_namedlock|BM_"
  "bench_platform_messages|^(PostFromWorkerToGui|SpscRingHandOff|PlainHandOff)/"
  "bench_platform_messages|^PacedPostsToGui/|bench_platform_messages_paced"
  "bench_common_codecs_md5|BM_"
  "bench_order_orderwire|."
  "bench_order_reports|BM_ReplayColdThenWarm"
  "bench_order_reports|BM_ReplayScaling|bench_order_reports_scaling"
  "bench_order_reports|BM_ReplayReports|bench_order_reports_sizes"
  "bench_common_codecs_codecs|BM_"
  "bench_common_options_optionchain|BM_Chain(PricesAndGreeks|AsTheBoardRefreshes)"
)

# The result names whose benchmarks run as interleaved repetitions (see the head of this file),
# and how. Every benchmark of these programs leaves its time and iterations to the flags.
interleaved=(bench_platform_namedlock bench_platform_messages bench_common_codecs_md5 bench_common_codecs_codecs)
interleave_args=(--benchmark_repetitions=7 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1
  --benchmark_display_aggregates_only=true)

# Writes NAME.runRUN.json for each NAME from its turns (NAME.runRUN.turn*.json): each benchmark's
# median turn by the ratio its row judges, to a reference measured beside it in the same process (a
# counter named ratio, or the first replay's cold_cpu_ratio), and by its time when it has none.
median_of_turns() {
  python3 - "$results" "$@" <<'MEDIAN'
import glob, json, os, sys
results, run = sys.argv[1], sys.argv[2]
for name in sys.argv[3:]:
    by_name = {}
    for path in sorted(glob.glob(os.path.join(results, "%s.run%s.turn*.json" % (name, run)))):
        try:
            with open(path) as f:
                benchmarks = json.load(f)["benchmarks"]
        except (OSError, ValueError, KeyError):
            continue
        for b in benchmarks:
            if not b.get("error_occurred"):
                by_name.setdefault(b["name"], []).append(b)
    median = []
    for turns in by_name.values():
        by = next((k for k in ("ratio", "cold_cpu_ratio") if k in turns[0]), "real_time")
        turns.sort(key=lambda b: b.get(by, 0))
        median.append(turns[len(turns) // 2])
    with open(os.path.join(results, "%s.run%s.json" % (name, run)), "w") as f:
        json.dump({"benchmarks": median}, f)
MEDIAN
}

# Runs $program once with the given flags as turn TURN of $name's run $run: its figures to
# NAME.runRUN.turnTURN.json, its console lines added to the run's text.
run_turn() {
  local turn=$1
  shift
  "$bench/$program" "$@" --benchmark_format=console \
    --benchmark_out="$results/$name.run$run.turn$turn.json" --benchmark_out_format=json \
    >>"$results/$name.run$run.txt" 2>&1 || echo "$program failed in run $run (see $results/$name.run$run.txt)" >&2
}

for run in $(seq 1 "$runs"); do
  for entry in "${hot[@]}"; do
    program=${entry%%|*}
    filter=${entry#*|}
    name=$program
    # The name, when given, is the last field (a filter may hold | of its own).
    case "$filter" in *"|bench_"*) name=${filter##*|}; filter=${filter%|*} ;; esac
    [ -x "$bench/$program" ] || continue
    echo "run $run/$runs: $name" >&2
    # A name ending in _onecore runs its program on one processor (the first this process may use).
    pin=()
    case "$name" in *_onecore) pin=(taskset -c "$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')") ;; esac
    # The program's own flags: its repetitions, or the reference it runs beside itself.
    flags=()
    case " ${interleaved[*]} " in *" $name "*) flags=("${interleave_args[@]}") ;; esac
    if [ "$program" = bench_common_options_optionchain ] && [ -n "$reference_python" ]; then
      # Ours and the numpy/scipy reference (a child process the benchmark keeps) in short turns
      # one after the other within the benchmark: a moment of a busy machine then moves both alike.
      flags=(--beside-numpy "$reference_python" "$root/common/options/bench/optionchain_reference.py")
      filter="$filter|BM_ChainBesideNumpy"
    fi
    if [ "$name" = bench_order_reports ]; then
      # The first replay in a process is one replay, where the others are medians: three
      # processes, and the one whose first replay stands to its warm ones as the median of the three
      # gives the run's figures. By the first replay's time alone the pick was the machine's: its
      # speed moves by half within seconds, and a first replay in a slow moment beside warm ones in
      # a fast one looked 1.6 times slower.
      : >"$results/$name.run$run.txt"
      for turn in 1 2 3; do
        run_turn "$turn" --benchmark_filter="$filter"
      done
      median_of_turns "$run" "$name"
      continue
    fi
    if [ "$name" = bench_order_reports_scaling ]; then
      # A million's replay with its 10 k reference replayed beside each of its chunks, in three
      # processes a run, the one with the median ratio the run's figure: the core that runs them
      # is twice as fast one minute as the next.
      : >"$results/$name.run$run.txt"
      for turn in 1 2 3; do
        run_turn "$turn" --benchmark_filter="$filter"
      done
      median_of_turns "$run" "$name"
      continue
    fi
    "${pin[@]}" "$bench/$program" --benchmark_filter="$filter" "${flags[@]}" --benchmark_format=console \
      --benchmark_out="$results/$name.run$run.json" --benchmark_out_format=json >"$results/$name.run$run.txt" 2>&1 ||
      echo "$program failed in run $run (see $results/$name.run$run.txt)" >&2
  done
done

# The board benchmark is a program of its own (a GUI thread and the real PriceLink): its runs
# in one process, one result file each.
if [ -x "$bench/bench_tickerwall_boardfeed" ]; then
  echo "bench_tickerwall_boardfeed ($runs runs)" >&2
  "$bench/bench_tickerwall_boardfeed" 3 "$runs" --json "$results/bench_tickerwall_boardfeed" \
    >"$results/bench_tickerwall_boardfeed.txt" 2>&1 ||
    echo "bench_tickerwall_boardfeed failed (see $results/bench_tickerwall_boardfeed.txt)" >&2
fi

# The option boards' own refresh beside the numpy/scipy reference, in turns within one process:
# its runs in that process, one result file each.
if [ -x "$bench/bench_tickerwall_optionboard" ]; then
  echo "bench_tickerwall_optionboard ($runs runs)" >&2
  numpy_flags=()
  [ -n "$reference_python" ] &&
    numpy_flags=(--beside-numpy "$reference_python" "$root/common/options/bench/optionchain_reference.py")
  # On one processor (the first this process may use), which the numpy/scipy child it starts shares:
  # each turn of ours and the reference's between them then find the same core, not two that
  # the machine's other work loads differently.
  taskset -c "$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')" \
    "$bench/bench_tickerwall_optionboard" "$runs" "${numpy_flags[@]}" --json "$results/bench_tickerwall_optionboard" \
    >"$results/bench_tickerwall_optionboard.txt" 2>&1 ||
    echo "bench_tickerwall_optionboard failed (see $results/bench_tickerwall_optionboard.txt)" >&2
fi

if [ "$table_only" -eq 0 ]; then
  for program in "${targets[@]}"; do
    case " ${hot[*]} " in *" $program|"*) continue ;; esac
    [ "$program" = bench_tickerwall_boardfeed ] && continue
    [ "$program" = bench_tickerwall_optionboard ] && continue
    echo "once: $program" >&2
    "$bench/$program" --benchmark_out="$results/$program.json" --benchmark_out_format=json \
      >"$results/$program.txt" 2>&1 || echo "$program failed (see $results/$program.txt)" >&2
  done
fi

python3 - "$results" "$runs" <<'EOF'
import glob, json, os, statistics, sys

results, runs = sys.argv[1], int(sys.argv[2])

def load(program):
    """One dict of benchmarks by name per run, in run order. A benchmark that ran as repetitions
    is its median aggregate row (named as its plain rows are); one that ran once, its plain row."""
    out = []
    for run in range(1, runs + 1):
        path = os.path.join(results, "%s.run%d.json" % (program, run))
        try:
            with open(path) as f:
                benchmarks = json.load(f)["benchmarks"]
        except (OSError, ValueError, KeyError):
            out.append({})
            continue
        plain = {b["name"]: b for b in benchmarks if b.get("run_type", "iteration") == "iteration"}
        medians = {b["run_name"]: b for b in benchmarks
                   if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"}
        plain.update(medians)
        out.append(plain)
    return out

def find(run, prefix):
    for name, b in run.items():
        if name == prefix or name.startswith(prefix + "/"):
            return None if b.get("error_occurred") else b
    return None

def field(run, prefix, key):
    b = find(run, prefix)
    return None if b is None else b.get(key)

def present(values):
    return [v for v in values if v is not None]

rows = []

def row(measure, aim, program, ours, ref=None, ratio=None, ok=None, ref_program=None):
    """ours, ref, ratio: functions of one run's results (ref and ratio of (ours' run, the reference
    program's run) when ref_program is given); ok: function of (ours, ratio) of one run, true when
    that run meets the aim. A run that produced no figure counts as missed."""
    data = load(program)
    refs = load(ref_program) if ref_program else data
    pair = (lambda f: [f(a, b) for a, b in zip(data, refs)]) if ref_program else (lambda f: [f(a) for a in data])
    ours_v = [ours(r) for r in data]
    ref_v = pair(ref) if ref else [None] * len(data)
    ratio_v = pair(ratio) if ratio else [None] * len(data)
    verdict = ""
    if ok:
        missed = sum(1 for o, r in zip(ours_v, ratio_v) if o is None or (ratio and r is None) or not ok(o, r))
        verdict = "met" if missed == 0 else "MISSED in %d of %d" % (missed, len(data))
    rows.append((measure, aim, present(ours_v), present(ref_v), present(ratio_v), verdict))

def counter(prefix, key, scale=1.0):
    def get(run):
        v = field(run, prefix, key)
        return None if v is None else v * scale
    return get

def time_ns(prefix, scale_to=1.0):
    def get(run):
        b = find(run, prefix)
        if not b:
            return None
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        return b["real_time"] * scale * scale_to
    return get

def quotient(a, b):
    def get(*run):
        x, y = a(run[0]), b(run[-1])
        return None if x is None or not y else x / y
    return get

q = "bench_quote_realtime"
for rate, aim in ((100000, 3), (500000, 10)):
    lat = "BM_SendToNoticeLatency/%d" % rate
    label = "%dk/s" % (rate // 1000)
    row("quote send->notice p50 at " + label + " (us)", "-", q, counter(lat, "p50_us"),
        counter(lat, "floor_p50_us"), counter(lat, "p50_ratio"))
    row("quote send->notice p99 at " + label + " (us)", "<= %dx floor" % aim, q, counter(lat, "p99_us"),
        counter(lat, "floor_p99_us"), counter(lat, "p99_ratio"), ok=lambda o, r, aim=aim: r <= aim)
    row("quote updates lost + out of order at " + label, "0", q,
        lambda run, lat=lat: None if field(run, lat, "lost") is None else field(run, lat, "lost") + field(run, lat, "out_of_order"),
        ok=lambda o, r: o == 0)
    row("quote CPU per update at " + label + " (us, whole process)", "-", q, counter(lat, "cpu_us_per_update"))
row("quote frames decoded+applied, one core (M/s)", ">= 10 M/s", q, counter("BM_DecodeAndApply", "items_per_second", 1e-6),
    ok=lambda o, r: o >= 10)
row("quote frames decoded+applied, notices posted+drained, two threads free to move (M/s)", ">= 1.5 M/s", q,
    counter("BM_DecodeApplyAndPostNotices", "items_per_second", 1e-6), ok=lambda o, r: o >= 1.5)
row("quote frames decoded+applied, notices posted+drained, both threads on one core (M/s)", ">= 1.5 M/s",
    "bench_quote_realtime_onecore", counter("BM_DecodeApplyAndPostNotices", "items_per_second", 1e-6),
    ok=lambda o, r: o >= 1.5)

p = "bench_platform_namedlock"
row("named lock acquire+release vs std::mutex (ns)", "<= 2x mutex", p, time_ns("BM_NamedLockPair"),
    time_ns("BM_PlainMutexPair"), quotient(time_ns("BM_NamedLockPair"), time_ns("BM_PlainMutexPair")),
    ok=lambda o, r: r <= 2)
row("named lock heap allocations per acquire+release", "0", p, counter("BM_NamedLockPair", "allocs_per_pair"),
    ok=lambda o, r: o == 0)

m = "bench_platform_messages"
# The ring is a single-producer ring with cached indices, gathered and put to sleep as our posts
# are (see platform/bench/messages.cpp).
row("posts worker->GUI thread vs single-producer ring with the same gathering (M/s)", ">= 1x ring", m,
    counter("PostFromWorkerToGui", "msgs_per_sec", 1e-6), counter("SpscRingHandOff", "msgs_per_sec", 1e-6),
    quotient(counter("PostFromWorkerToGui", "msgs_per_sec"), counter("SpscRingHandOff", "msgs_per_sec")),
    ok=lambda o, r: r >= 1)
row("posts worker->GUI thread vs plain locked hand-off, notified outside the lock (M/s)", "-", m,
    counter("PostFromWorkerToGui", "msgs_per_sec", 1e-6), counter("PlainHandOff", "msgs_per_sec", 1e-6),
    quotient(counter("PostFromWorkerToGui", "msgs_per_sec"), counter("PlainHandOff", "msgs_per_sec")))
# Batched: the GUI thread woken no more often than by the plain hand-off, which wakes its
# consumer once per empty-to-non-empty change.
row("GUI wake-ups per 1000 posts (reference: plain hand-off)", "batched: <= 1x hand-off", m,
    counter("PostFromWorkerToGui", "wakes_per_1k"), counter("PlainHandOff", "wakes_per_1k"),
    quotient(counter("PostFromWorkerToGui", "wakes_per_1k"), counter("PlainHandOff", "wakes_per_1k")),
    ok=lambda o, r: r <= 1)
for delay in (0, 10):
    row("paced posts 20k/s, wake delay %d ms: GUI wake-ups per 1000 (no reference)" % delay, "-", m + "_paced",
        counter("PacedPostsToGui/%d" % delay, "wakes_per_1k"))
    row("paced posts 20k/s, wake delay %d ms: GUI CPU per message (us, no reference)" % delay, "-", m + "_paced",
        counter("PacedPostsToGui/%d" % delay, "gui_us_per_msg"))

d = "bench_common_codecs_md5"
row("MD5 of 1 MB vs OpenSSL MD5 (MB/s)", ">= 0.9x OpenSSL", d, counter("BM_MD5Buffer", "bytes_per_second", 1e-6),
    counter("BM_OpenSslMD5Buffer", "bytes_per_second", 1e-6),
    quotient(counter("BM_MD5Buffer", "bytes_per_second"), counter("BM_OpenSslMD5Buffer", "bytes_per_second")),
    ok=lambda o, r: r >= 0.9)
row("MD5File of 100 MB vs md5sum (ms)", "<= 1.2x md5sum", d, time_ns("BM_MD5File100MB", 1e-6),
    time_ns("BM_Md5sum100MB", 1e-6), quotient(time_ns("BM_MD5File100MB"), time_ns("BM_Md5sum100MB")),
    ok=lambda o, r: r <= 1.2)

o = "bench_order_orderwire"
# Under a microsecond each: at least a million a second.
row("order envelope built, 30 tags (M/s)", "< 1 us (>= 1 M/s)", o, counter("BM_BuildEnvelope30Tags", "items_per_second", 1e-6),
    ok=lambda o, r: o >= 1)
row("order body split, 30 tags (M/s)", "< 1 us (>= 1 M/s)", o, counter("BM_ParseBody30Tags", "items_per_second", 1e-6),
    ok=lambda o, r: o >= 1)
# Averaged over millions of items, so an allocation of the benchmark library's own shows as a
# millionth: none per item is below one half.
row("order body split: heap allocations per body", "0", o, counter("BM_ParseBody30Tags", "allocs_per_item"),
    ok=lambda o, r: o < 0.5)
row("order body scrambled, 30 tags (M/s, no reference)", "-", o, counter("BM_ScrambleBody30Tags", "items_per_second", 1e-6))
row("order envelope scanned and split (M/s)", "-", o, counter("BM_ScanAndParseEnvelope", "items_per_second", 1e-6))
row("order envelope scanned: heap allocations per envelope", "0", o,
    counter("BM_ScanAndParseEnvelope", "allocs_per_item"), ok=lambda o, r: o < 0.5)
row("order SendCommand->bytes p50, logged, pause off (us)", "-", o, counter("BM_SendToServerLatency", "p50_us"),
    counter("BM_SendToServerLatency", "floor_p50_us"), counter("BM_SendToServerLatency", "p50_ratio"))
row("order SendCommand->bytes p99, logged, pause off (us)", "<= 3x warm floor", o,
    counter("BM_SendToServerLatency", "p99_us"), counter("BM_SendToServerLatency", "floor_p99_us"),
    counter("BM_SendToServerLatency", "p99_ratio"), ok=lambda o, r: r <= 3)
# The pause allows 100 a second at most; about 100 is within 5 % of it.
row("order commands/s with the default 10 ms pause", "~100/s (95..100)", o,
    counter("BM_PausedSendThroughput", "commands_per_sec"), ok=lambda o, r: 95 <= o <= 100.5)
row("order commands out of order with the pause", "0", o, counter("BM_PausedSendThroughput", "out_of_order"),
    ok=lambda o, r: o == 0)

rp = "bench_order_reports"
# Linear: a report costs no more among 1 M than among 10 k (the 10 k replays are the reference,
# taken between the million's chunks).
row("order report replay, 1 M vs 10 k reports, wall per report (us)", "<= 1.2x (linear)", "bench_order_reports_scaling",
    counter("BM_ReplayScaling", "us_per_report"), counter("BM_ReplayScaling", "small_us_per_report"),
    counter("BM_ReplayScaling", "ratio"), ok=lambda o, r: r <= 1.2)
# Each size's replay on its own (the median of five replays, three of a million), beside the
# 10 k one of the same process: no aim, the linearity row above judges the million.
for size, label in ((1000, "1 k"), (10000, "10 k"), (100000, "100 k"), (1000000, "1 M")):
    row("order report replay of %s reports, wall per report (us; reference: 10 k's)" % label, "-",
        "bench_order_reports_sizes", counter("BM_ReplayReports/%d" % size, "us_per_report"),
        counter("BM_ReplayReports/10000", "us_per_report"),
        quotient(counter("BM_ReplayReports/%d" % size, "us_per_report"), counter("BM_ReplayReports/10000", "us_per_report")))
row("order report replay, first in the process vs warm, wall (us/report, 100k)", "-", rp,
    counter("BM_ReplayColdThenWarm", "cold_us_per_report"), counter("BM_ReplayColdThenWarm", "warm_us_per_report"),
    counter("BM_ReplayColdThenWarm", "cold_ratio"))
row("order report replay, first vs warm, replaying thread's CPU (us/report, 100k)", "<= 1.5x warm", rp,
    counter("BM_ReplayColdThenWarm", "cold_cpu_us_per_report"),
    counter("BM_ReplayColdThenWarm", "warm_cpu_us_per_report"),
    counter("BM_ReplayColdThenWarm", "cold_cpu_ratio"), ok=lambda o, r: r <= 1.5)
row("order report replay, first in the process: page faults per report", "-", rp,
    counter("BM_ReplayColdThenWarm", "cold_faults_per_report"))
# Heap allocations of the whole process, averaged over 100k reports: the first replay may take
# none beyond a warm one's (2 % is room for other threads' own).
row("order report replay, heap allocations per report, first vs warm", "none beyond warm", rp,
    counter("BM_ReplayColdThenWarm", "cold_allocs_per_report"),
    counter("BM_ReplayColdThenWarm", "warm_allocs_per_report"),
    quotient(counter("BM_ReplayColdThenWarm", "cold_allocs_per_report"),
             counter("BM_ReplayColdThenWarm", "warm_allocs_per_report")),
    ok=lambda o, r: r <= 1.02)

oc = "bench_common_options_optionchain"
# Each ratio is the median of the ratios of turns taken one after the other (BM_ChainBesideNumpy);
# without numpy/scipy the rows show ours alone, as their own benchmarks timed it, and miss.
beside = "BM_ChainBesideNumpy"
def chain_rate(key, alone):
    return lambda run: counter(beside, key, 1e-6)(run) if find(run, beside) else counter(alone, "options/s", 1e-6)(run)
row("option chain, premium + 5 Greeks, vs numpy/scipy (M options/s)", ">= 1.2x numpy", oc,
    chain_rate("options/s", "BM_ChainPricesAndGreeks"), counter(beside, "numpy_options/s", 1e-6), counter(beside, "ratio"),
    ok=lambda o, r: r >= 1.2)
# The chain alone over records of its own, as the board calls it: not the board's refresh, which
# the option board rows below time on the board itself.
row("option chain alone, called as the board calls it (T boards and strike boards, six figures read back; the underlying ticks) vs numpy/scipy (M options/s)", "-", oc,
    chain_rate("board_options/s", "BM_ChainAsTheBoardRefreshes/texts:0"), counter(beside, "numpy_options/s", 1e-6),
    counter(beside, "board_ratio"))
row("option chain as the board's cells read it, texts included (M options/s, no reference)", "-", oc,
    counter("BM_ChainAsTheBoardRefreshes/texts:1", "options/s", 1e-6))
row("option chain, one pass per option (M options/s)", "-", oc, counter("BM_ChainPricesAndGreeksPerOption", "options/s", 1e-6))
row("option chain, field by field (M options/s)", "-", oc, counter("BM_ChainPricesAndGreeksFieldByField", "options/s", 1e-6))

cc = "bench_common_codecs_codecs"
row("Blowfish ECB of 1 MB with its key schedule vs OpenSSL BF_ecb_encrypt (MB/s)", ">= 0.9x OpenSSL", cc,
    counter("BM_Encrypt", "bytes_per_second", 1e-6), counter("BM_OpenSslBlowfish", "bytes_per_second", 1e-6),
    quotient(counter("BM_Encrypt", "bytes_per_second"), counter("BM_OpenSslBlowfish", "bytes_per_second")),
    ok=lambda o, r: r >= 0.9)
# The -lh5- references are Debian's tools, each a whole process as a user times it (no other
# -lh5- coder is at hand as a library): jlha, a Java program, making an archive of the 1 MB of
# text, and lhasa printing it out of that archive. Random bytes have none (jlha stores them).
row("LHA -lh5- compress 1 MB text vs jlha making an archive of it, whole process (MB/s)", "-", cc,
    counter("BM_Compress/text:1", "bytes_per_second", 1e-6), counter("BM_JlhaCompress", "bytes_per_second", 1e-6),
    quotient(counter("BM_Compress/text:1", "bytes_per_second"), counter("BM_JlhaCompress", "bytes_per_second")))
row("LHA -lh5- expand 1 MB text vs lhasa printing it from the archive, whole process (MB/s)", "-", cc,
    counter("BM_Expand/text:1", "bytes_per_second", 1e-6), counter("BM_LhasaExpand", "bytes_per_second", 1e-6),
    quotient(counter("BM_Expand/text:1", "bytes_per_second"), counter("BM_LhasaExpand", "bytes_per_second")))
row("LHA -lh5- compress 1 MB random (MB/s, no reference: jlha stores such bytes)", "-", cc,
    counter("BM_Compress/text:0", "bytes_per_second", 1e-6))
row("LHA -lh5- expand 1 MB random (MB/s, no reference: jlha stores such bytes)", "-", cc,
    counter("BM_Expand/text:0", "bytes_per_second", 1e-6))
row("container of 1 MB text, enciphered, saved and loaded (MB/s, no reference)", "-", cc,
    counter("BM_ContainerSaveLoad", "bytes_per_second", 1e-6))

ob = "bench_tickerwall_optionboard"
# A real T board and strike board offscreen over PriceLink's store, each run's ratio the median of
# 15 turns' ratios to numpy/scipy's turns between them; without numpy/scipy the ratios are none
# and the rows miss.
for key, label, aim in (("cells", "the T board's cell texts of the premium and 5 Greeks (GetCellText)", 0.5),
                        ("refresh", "the T board's whole refresh, its cells written (FillOptionChain)", 0.1),
                        ("strike", "a strike board column refreshed (FillStrikeBoardColumn)", None)):
    ratio = lambda run, key=key: (field(run, "OptionBoardBesideNumpy", key + "_ratio") or None)
    row("option board: %s vs numpy/scipy per option (M options/s)" % label,
        ">= %gx numpy" % aim if aim else "-", ob, counter("OptionBoardBesideNumpy", key + "_options/s", 1e-6),
        counter("OptionBoardBesideNumpy", "numpy_options/s", 1e-6), ratio,
        ok=(lambda o, r, aim=aim: r >= aim) if aim else None)

b = "bench_tickerwall_boardfeed"
row("board 2000 symbols at 20k/s offscreen: GUI thread busy (%)", "-", b, counter("BoardFeed", "gui_busy_pct"))
row("board 2000 symbols at 20k/s offscreen: updates/s delivered", "-", b, counter("BoardFeed", "updates_per_sec"))
row("board: cells written per update", "-", b, counter("BoardFeed", "cells_per_update"))
row("board: scheduled send -> cell text p99 (ms)", "-", b, counter("BoardFeed", "p99_ms"))

def fmt(v):
    if v is None:
        return "-"
    if abs(v) >= 100:
        return "%.0f" % v
    if abs(v) >= 10:
        return "%.1f" % v
    if v != 0 and abs(v) < 0.1:
        return "%.3f" % v  # a small ratio keeps its figure
    return "%.2f" % v

def spread(values, suffix=""):
    if not values:
        return "-"
    if len(values) == 1:
        return fmt(values[0]) + suffix
    return " / ".join(fmt(v) + suffix for v in (min(values), statistics.median(values), max(values)))

header = ("measure", "aim", "min / median / max", "reference (median)", "ratio min / median / max", "verdict", "runs")
table = [header] + [(r[0], r[1], spread(r[2]), fmt(statistics.median(r[3])) if r[3] else "-", spread(r[4], "x"), r[5],
                     str(len(r[2]))) for r in rows]
widths = [max(len(t[i]) for t in table) for i in range(len(header))]
def line(t):
    return "| " + " | ".join(t[i].ljust(widths[i]) for i in range(len(t))) + " |"
print(line(header))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for t in table[1:]:
    print(line(t))
# Every other benchmark runs once (not with --table-only) and has no reference measured beside
# it: each of its figures gets a row of its own, so that nothing the script runs goes unseen.
once = []
for path in sorted(glob.glob(os.path.join(results, "*.json"))):
    program = os.path.basename(path)[:-len(".json")]
    if ".run" in program:
        continue
    try:
        with open(path) as f:
            benchmarks = json.load(f)["benchmarks"]
    except (OSError, ValueError, KeyError):
        once.append((program, "(no results)", "-"))
        continue
    for bm in benchmarks:
        if bm.get("run_type", "iteration") != "iteration":
            continue
        if bm.get("error_occurred"):
            once.append((program, bm["name"], "error: " + bm.get("error_message", "")))
            continue
        figures = ["%s %s" % (fmt(bm["real_time"]), bm.get("time_unit", "ns"))]
        for key in ("items_per_second", "bytes_per_second"):
            if key in bm:
                figures.append("%s M%s/s" % (fmt(bm[key] * 1e-6), "B" if key.startswith("bytes") else ""))
        skip = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                "items_per_second", "bytes_per_second", "label", "aggregate_name", "aggregate_unit"}
        figures += ["%s=%s" % (k, fmt(v)) for k, v in bm.items() if k not in skip and isinstance(v, (int, float))]
        once.append((program, bm["name"], ", ".join(figures)))
if once:
    print("\nRun once, no reference measured beside them (no aim, no verdict):\n")
    ow = [max(len(t[i]) for t in once + [("program", "benchmark", "figures")]) for i in range(3)]
    print("| " + " | ".join(h.ljust(ow[i]) for i, h in enumerate(("program", "benchmark", "figures"))) + " |")
    print("|" + "|".join("-" * (w + 2) for w in ow) + "|")
    for t in once:
        print("| " + " | ".join(t[i].ljust(ow[i]) for i in range(3)) + " |")

print("\n%d runs; the reference is measured in the same run (loopback floor on one warm connection, sent by the quote server's own paced sender, a write at most every 100 us; std::mutex;"
      " a single-producer ring with cached indices, gathered and put to sleep as our posts are, and a plain locked hand-off; OpenSSL, md5sum, a warm replay, a 10 k replay, numpy/scipy"
      " beside the board's own calls on the same chain). Rows judged against a fixed number (decode, order envelope and body, commands with the pause) cannot follow the machine's speed. An aim is met when every run meets it;"
      " a run without its figure counts as missed. The named lock, posts, MD5 and codecs rows are each run's medians of"
      " 7 repetitions taken in turns with their references'; the option chain's, the medians of 25 turns' ratios, each turn of ours 40 ms beside one of numpy/scipy's; the replays' (a million against 10 k replayed between its chunks, and the first in a process against warm), of 3 processes each; decode on one core, each run's median of 15 repetitions of 0.2 s." % runs)
EOF

# The terminal benchmark needs a display: Xvfb's.
if [ -x "$root/scripts/bench-terminal.sh" ] && command -v xvfb-run >/dev/null; then
  echo
  echo "terminal benchmark (scripts/bench-terminal.sh):"
  terminal_args=(--runs "$runs")
  [ "$no_build" -eq 1 ] && terminal_args+=(--no-build)
  # The table is printed either way; a failed terminal benchmark still fails the run.
  if ! "$root/scripts/bench-terminal.sh" "${terminal_args[@]}"; then
    echo "scripts/bench-terminal.sh failed" >&2
    exit 1
  fi
fi

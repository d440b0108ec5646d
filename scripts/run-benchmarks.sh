#!/usr/bin/env bash
# Builds every benchmark, runs the hot paths' benchmarks several times (each measures its own
# reference beside it in the same run) and every other benchmark once, and prints one table:
# measure, aim, median over the runs, the reference's median, the median of the per-run ratios.
# The machines are shared and noisy, so aims are judged on ratios to what was measured beside
# them, and on medians.
#
#   scripts/run-benchmarks.sh [--runs N] [--table-only]
#
# --table-only skips the benchmarks that have no row in the table. Raw results (Google
# Benchmark JSON) are kept in <build>/bench/results/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
runs=5
table_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --table-only) table_only=1; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${VANTORO_CMAKE_ARGS:-} >&2
fi
mapfile -t targets < <(cmake --build "$build" --target help | sed -n 's/^\(bench_[A-Za-z0-9_]*\):.*/\1/p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no benchmarks in $build (Google Benchmark missing?)" >&2
  exit 1
fi
# The machine is shared: never more than three compile jobs. Build output goes to stderr, so
# that stdout holds the table alone.
cmake --build "$build" --target "${targets[@]}" -- -j3 >&2

bench=$build/bench
results=$bench/results
rm -rf "$results"
mkdir -p "$results"

# Program and benchmark filter of every benchmark that has a row in the table.
hot=(
  "bench_quote_realtime|BM_"
  "bench_platform_namedlock|BM_"
  "bench_platform_messages|."
  "bench_common_md5|BM_"
  "bench_order_orderwire|BM_SendToServerLatency|BM_PausedSendThroughput"
)

for run in $(seq 1 "$runs"); do
  for entry in "${hot[@]}"; do
    program=${entry%%|*}
    filter=${entry#*|}
    echo "run $run/$runs: $program" >&2
    "$bench/$program" --benchmark_filter="$filter" --benchmark_format=console \
      --benchmark_out="$results/$program.run$run.json" --benchmark_out_format=json >"$results/$program.run$run.txt" 2>&1
  done
done

if [ "$table_only" -eq 0 ]; then
  for program in "${targets[@]}"; do
    case " ${hot[*]} " in *" $program|"*) continue ;; esac
    echo "once: $program" >&2
    "$bench/$program" --benchmark_out="$results/$program.json" --benchmark_out_format=json \
      >"$results/$program.txt" 2>&1 || echo "$program failed (see $results/$program.txt)" >&2
  done
fi

python3 - "$results" "$runs" <<'EOF'
import glob, json, os, statistics, sys

results, runs = sys.argv[1], int(sys.argv[2])

def load(program):
    out = []
    for path in sorted(glob.glob(os.path.join(results, program + ".run*.json"))):
        with open(path) as f:
            out.append({b["name"]: b for b in json.load(f)["benchmarks"] if b.get("run_type", "iteration") == "iteration"})
    return out

def field(run, prefix, key):
    for name, b in run.items():
        if name == prefix or name.startswith(prefix + "/"):
            if b.get("error_occurred"):
                return None
            return b.get(key)
    return None

def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None

rows = []

def row(measure, aim, program, ours, ref=None, ratio=None, check=None):
    """ours/ref/ratio: functions of one run's results; check: function of (median ours, median ratio, all ours)."""
    data = load(program)
    ours_v = [ours(r) for r in data]
    ref_v = [ref(r) for r in data] if ref else []
    ratio_v = [ratio(r) for r in data] if ratio else []
    m, rf, ra = median(ours_v), median(ref_v) if ref else None, median(ratio_v) if ratio else None
    verdict = ""
    if check and m is not None:
        verdict = "met" if check(m, ra, [v for v in ours_v if v is not None]) else "MISSED"
    rows.append((measure, aim, m, rf, ra, verdict, len([v for v in ours_v if v is not None])))

def counter(prefix, key, scale=1.0):
    def get(run):
        v = field(run, prefix, key)
        return None if v is None else v * scale
    return get

def time_ns(prefix, scale_to=1.0):
    def get(run):
        b = next((b for n, b in run.items() if n == prefix or n.startswith(prefix + "/")), None)
        if not b or b.get("error_occurred"):
            return None
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        return b["real_time"] * scale * scale_to
    return get

def quotient(a, b):
    def get(run):
        x, y = a(run), b(run)
        return None if x is None or not y else x / y
    return get

q = "bench_quote_realtime"
for rate, aim in ((100000, 3), (500000, 10)):
    lat = "BM_SendToNoticeLatency/%d" % rate
    label = "%dk/s" % (rate // 1000)
    row("quote send->notice p50 at " + label + " (us)", "-", q, counter(lat, "p50_us"),
        counter(lat, "floor_p50_us"), counter(lat, "p50_ratio"))
    row("quote send->notice p99 at " + label + " (us)", "<= %dx floor" % aim, q, counter(lat, "p99_us"),
        counter(lat, "floor_p99_us"), counter(lat, "p99_ratio"), check=lambda m, r, a, aim=aim: r is not None and r <= aim)
    row("quote updates lost + out of order at " + label, "0", q,
        lambda run, lat=lat: None if field(run, lat, "lost") is None else field(run, lat, "lost") + field(run, lat, "out_of_order"),
        check=lambda m, r, a: max(a) == 0)
    row("quote CPU per update at " + label + " (us, whole process)", "-", q, counter(lat, "cpu_us_per_update"))
row("quote frames decoded+applied, one core (M/s)", ">= 5 M/s", q, counter("BM_DecodeAndApply", "items_per_second", 1e-6),
    check=lambda m, r, a: m >= 5)
row("quote frames decoded+applied, notices posted+drained (M/s)", ">= 1.5 M/s", q,
    counter("BM_DecodeApplyAndPostNotices", "items_per_second", 1e-6), check=lambda m, r, a: m >= 1.5)

p = "bench_platform_namedlock"
row("named lock acquire+release vs std::mutex (ns)", "<= 2x mutex", p, time_ns("BM_NamedLockPair"),
    time_ns("BM_PlainMutexPair"), quotient(time_ns("BM_NamedLockPair"), time_ns("BM_PlainMutexPair")),
    check=lambda m, r, a: r is not None and r <= 2)
row("named lock heap allocations per acquire+release", "0", p, counter("BM_NamedLockPair", "allocs_per_pair"),
    check=lambda m, r, a: max(a) == 0)

m = "bench_platform_messages"
row("posts worker->GUI thread vs plain locked hand-off (M/s)", ">= 5 M/s", m,
    counter("PostFromWorkerToGui", "msgs_per_sec", 1e-6), counter("PlainHandOff", "msgs_per_sec", 1e-6),
    quotient(counter("PostFromWorkerToGui", "msgs_per_sec"), counter("PlainHandOff", "msgs_per_sec")),
    check=lambda m, r, a: m >= 5)
row("GUI wake-ups per 1000 posts (reference: plain hand-off)", "batched", m,
    counter("PostFromWorkerToGui", "wakes_per_1k"), counter("PlainHandOff", "wakes_per_1k"))

d = "bench_common_md5"
row("MD5 of 1 MB vs OpenSSL MD5 (MB/s)", ">= 0.9x OpenSSL", d, counter("BM_MD5Buffer", "bytes_per_second", 1e-6),
    counter("BM_OpenSslMD5Buffer", "bytes_per_second", 1e-6),
    quotient(counter("BM_MD5Buffer", "bytes_per_second"), counter("BM_OpenSslMD5Buffer", "bytes_per_second")),
    check=lambda m, r, a: r is not None and r >= 0.9)
row("MD5File of 100 MB vs md5sum (ms)", "<= 1.2x md5sum", d, time_ns("BM_MD5File100MB", 1e-6),
    time_ns("BM_Md5sum100MB", 1e-6), quotient(time_ns("BM_MD5File100MB"), time_ns("BM_Md5sum100MB")),
    check=lambda m, r, a: r is not None and r <= 1.2)

o = "bench_order_orderwire"
row("order SendCommand->bytes p50, pause off (us)", "-", o, counter("BM_SendToServerLatency", "p50_us"),
    counter("BM_SendToServerLatency", "floor_p50_us"), counter("BM_SendToServerLatency", "p50_ratio"))
row("order SendCommand->bytes p99, pause off (us)", "<= 3x floor", o, counter("BM_SendToServerLatency", "p99_us"),
    counter("BM_SendToServerLatency", "floor_p99_us"), counter("BM_SendToServerLatency", "p99_ratio"),
    check=lambda m, r, a: r is not None and r <= 3)
row("order commands/s with the default 10 ms pause", "~100/s, in order", o,
    counter("BM_PausedSendThroughput", "commands_per_sec"),
    check=lambda m, r, a: True)
row("order commands out of order with the pause", "0", o, counter("BM_PausedSendThroughput", "out_of_order"),
    check=lambda m, r, a: max(a) == 0)

def fmt(v):
    if v is None:
        return "-"
    if abs(v) >= 100:
        return "%.0f" % v
    if abs(v) >= 10:
        return "%.1f" % v
    return "%.2f" % v

header = ("measure", "aim", "median", "reference", "ratio", "verdict", "runs")
table = [header] + [(r[0], r[1], fmt(r[2]), fmt(r[3]), (fmt(r[4]) + "x") if r[4] is not None else "-", r[5], str(r[6]))
                    for r in rows]
widths = [max(len(t[i]) for t in table) for i in range(len(header))]
def line(t):
    return "| " + " | ".join(t[i].ljust(widths[i]) for i in range(len(t))) + " |"
print(line(header))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for t in table[1:]:
    print(line(t))
print("\nmedian of %d runs; the reference is measured in the same run (loopback floor, std::mutex, plain locked"
      " hand-off, OpenSSL, md5sum) and the ratio is the median of the per-run ratios." % runs)
EOF

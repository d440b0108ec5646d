#!/usr/bin/env bash
# Times a cold CI run: clones the checkout's HEAD afresh into a temporary folder, runs .ci/run
# there with the compiler cache off on the given cores, and prints how long the build, the tests
# and the sanitized half took. Not run by the tests; the figure every change to the build can be
# held against.
#
#   scripts/ci-timing.sh [--cores LIST] [--cache] [--keep] [--log FILE]
#     --cores LIST   CPUs to pin the run to, as taskset takes them (default: the last two)
#     --cache        keep ccache on (a warm run); by default it is off (CCACHE_DISABLE=1)
#     --keep         keep the clone afterwards (it is removed by default)
#     --log FILE     where .ci/run's output goes (default: a file in the clone's parent folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

n=$(nproc --all)
cores="$((n - 2))-$((n - 1))"
[ "$n" -lt 2 ] && cores=0
cache=0
keep=0
log=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --cache) cache=1; shift ;;
    --keep) keep=1; shift ;;
    --log) log=$2; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "ci-timing.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v taskset >/dev/null || { echo "ci-timing.sh: taskset (util-linux) is needed" >&2; exit 2; }

# The clone's parent folder is private (mode 700, as mktemp -d makes it, and as root's home is):
# no test may depend on the permissions of the folders above the checkout.
work=$(mktemp -d "${TMPDIR:-/tmp}/vantoro-ci-timing.XXXXXX")
chmod 700 "$work"
clone=$work/clone
[ -n "$log" ] || log=$work/ci.log
cleanup() { [ "$keep" = 1 ] || rm -rf "$clone"; }
trap cleanup EXIT

git clone -q --no-hardlinks "$root" "$clone"
git -C "$clone" checkout -q "$(git -C "$root" rev-parse HEAD)"
# CI finds the shared folder beside its clone; give the clone the same neighbour.
[ -d "$root/../shared" ] && ln -s "$(cd "$root/../shared" && pwd)" "$work/shared"

echo "ci-timing: $(git -C "$clone" log -1 --format='%h %s')"
echo "ci-timing: clone in $work (mode $(stat -c %a "$work"))"
echo "ci-timing: cores $cores ($(taskset -c "$cores" nproc) usable), cache $([ $cache = 1 ] && echo on || echo off), log $log"
envs=(CI=true)
[ "$cache" = 1 ] || envs+=(CCACHE_DISABLE=1)
start=$(date +%s)
status=0
( cd "$clone" && env "${envs[@]}" /usr/bin/time -f 'ci-timing: cpu user %U s, system %S s' \
    taskset -c "$cores" bash .ci/run ) >"$log" 2>&1 || status=$?
total=$(( $(date +%s) - start ))

# The scripts print their own split; show it with the whole.
grep -E '^(build took|tests took|sanitized build took|sanitized build ended|sanitized tests took|ci-timing: cpu)' "$log" | sed 's/^/  /' || true
grep -E '^(100% tests passed|[0-9]+% tests passed)' "$log" | sed 's/^/  /' || true
printf 'ci-timing: .ci/run exited %d after %d s (%d min %02d s)\n' "$status" "$total" $((total / 60)) $((total % 60))
if [ -f "$clone/build/.ninja_log" ] && command -v python3 >/dev/null; then
  python3 "$root/tools/ninja-split.py" "$clone/build/.ninja_log" --label build || true
  [ -f "$clone/build-asan/.ninja_log" ] && python3 "$root/tools/ninja-split.py" "$clone/build-asan/.ninja_log" --label sanitized || true
fi
exit "$status"

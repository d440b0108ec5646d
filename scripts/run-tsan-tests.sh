#!/usr/bin/env bash
# Builds the tree a second time with ThreadSanitizer, in a folder of its own (build-tsan/, or
# $VANTORO_TSAN_BUILD_DIR; ccache is shared with the normal build), and runs there every suite that
# can run under it: the host's, the platform's and the common libraries', the server links' and
# the order libraries', every window's, the local market's and the fuzz targets' seeds, each
# against the real libraries and the loopback test servers. Not part of CI (.ci/run): the build
# and the run take longer than the two cores CI has to spare.
#
# Left out: the cloud profile page on a real display, where two of the web engine's own threads
# (Chromium's, built without frame pointers) now and then report a race inside the C++ library's
# string copy with no frame of ours or of the engine in either stack, so that no suppression can
# name it without hiding our own string copies too; the web view's own real-display case stays.
# Also left out: the whole-terminal cases (*EndToEnd*), which run DeskHost and the market as programs
# of their own on a virtual display and wait for its windows with deadlines set for a plain build;
# and the layering and test-namespace checks, which read the sources and run none of our code.
# The platform's message cases run one at a time, beside no other test (platform/CMakeLists.txt):
# they hand posts from thread to thread tens of thousands of times within their deadline.
#
#   scripts/run-tsan-tests.sh [ctest options...]    (e.g. --repeat until-fail:5, -R '^host\.')
#
# VANTORO_TSAN_JOBS sets the compiles at once (6), VANTORO_TSAN_TESTS the tests at once (4).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_TSAN_BUILD_DIR:-$root/build-tsan}
start=$(date +%s)
"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DVANTORO_SANITIZE=thread -DVANTORO_BENCHMARKS=OFF ${VANTORO_CMAKE_ARGS:-}
else
  cmake -S "$root" -B "$build" >/dev/null
fi
# Every test program and what they load from the application root (the window libraries, the
# links, DeskHost for the host's own cases).
cmake --build "$build" -j "${VANTORO_TSAN_JOBS:-6}" -- -k 0
built=$(date +%s)
echo "ThreadSanitizer build took $((built - start)) s"

# A report fails its test; the report names both threads' stacks and the locks they held. A huge
# block asked of the allocator comes back as null, as it does without the sanitizer. A child that
# a test starts (QProcess forks the threaded test program before it runs the child's program) is
# let live. Reports from inside Qt's own code are suppressed (tsan-qt.supp says why); none of ours
# is.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:history_size=4:allocator_may_return_null=1:die_after_fork=0:suppressions=$root/scripts/tsan-qt.supp}
cd "$build"
ctest --output-on-failure -j "${VANTORO_TSAN_TESTS:-4}" -E 'EndToEnd|^layering$|^test-namespaces$|CloudProfileEngine\.ThePagesLinksReachTheHookOnARealDisplay' "$@"
echo "ThreadSanitizer tests took $(( $(date +%s) - built )) s"

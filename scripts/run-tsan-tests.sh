#!/usr/bin/env bash
# Builds the two server links (PriceLink, BrokerLink), the libraries they link and the test
# programs of the links' users a second time with ThreadSanitizer, in a folder of their own
# (build-tsan/, or $VANTORO_TSAN_BUILD_DIR; ccache is shared with the normal build), and runs
# there the links' tests (quote/, order/brokerlink) and the link tests of the quote board and
# of the order form, each against the real library and the loopback test servers. Not part of
# CI (.ci/run): the build and the run take longer than the two cores CI has to spare.
#
#   scripts/run-tsan-tests.sh [ctest options...]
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
# The quote board's and the order form's programs load the window libraries they show, so
# those programs' own dependencies come with them.
cmake --build "$build" -- -k 0 quote_tests order_tests tickerwall_tests tradepad_tests
built=$(date +%s)
echo "ThreadSanitizer build took $((built - start)) s"

# The links' own tests, the board's link suites (their names end in "Link"/"Links") and the
# order form's linked-window, quote-line and saved-state suites.
tests='^(quote|order)\.|^tickerwall\.[A-Za-z]*Links?\.|^tradepad\.(TradePadLinked|TradePadQuoteLines|TradePadTradeContents)\.'
# A report fails its test; the report names both threads' stacks and the locks they held. A huge
# block asked of the allocator comes back as null, as it does without the sanitizer.
# Races inside Qt's own threads are suppressed (tsan-qt.supp says why); none of ours is.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:history_size=4:allocator_may_return_null=1:suppressions=$root/scripts/tsan-qt.supp}
cd "$build"
ctest --output-on-failure -j "$(nproc)" -R "$tests" "$@"
echo "ThreadSanitizer tests took $(( $(date +%s) - built )) s"

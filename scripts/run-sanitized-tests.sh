#!/usr/bin/env bash
# Builds the two server links (PriceLink, BrokerLink), the common libraries they link (none of the
# widget part) and the links' test and fuzz programs a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer, in a folder of their own (build-asan/, or $VANTORO_ASAN_BUILD_DIR;
# ccache is shared with the normal build), and runs the links' tests there, the hostile servers'
# cases included. Only those targets are built.
#
# The test programs, the test kit and the test libraries are not instrumented and compile exactly
# as in the plain build (build/, or $VANTORO_BUILD_DIR, which scripts/run-tests.sh makes first in
# CI): when that build is there, their objects are brought up to date in it and linked here
# instead of being compiled a second time (cmake/PlainObjects.cmake).
#   scripts/run-sanitized-tests.sh [--build-only | --tests-only] [ctest options...]
# --build-only stops after the build, --tests-only runs the tests of the build there is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_ASAN_BUILD_DIR:-$root/build-asan}
plain=${VANTORO_BUILD_DIR:-$root/build}
step=all
case "${1:-}" in
  --build-only) step=build; shift ;;
  --tests-only) step=tests; shift ;;
esac
start=$(date +%s)
[ "$step" = tests ] || "$root/scripts/install-deps.sh"
[ -f "$plain/build.ninja" ] && plain=$(cd "$plain" && pwd) || plain=""
if [ "$step" = tests ]; then
  :
elif [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DVANTORO_SANITIZE=address -DVANTORO_BENCHMARKS=OFF \
    -DVANTORO_PLAIN_BUILD="$plain" ${VANTORO_CMAKE_ARGS:-}
else
  # Targets are listed from the build files: bring them up to date with the tree first.
  cmake -S "$root" -B "$build" -DVANTORO_PLAIN_BUILD="$plain" >/dev/null
fi

# The links' and the order data store's test programs and fuzz programs, by their folders'
# prefixes, with the libraries; the fuzz programs of the board font file and of the order form's
# saved state; the report grid engine's tests, whose sort cycle must never bring back a freed
# row; the formula engine's tests and fuzz program (users' formulas, bounded nesting); the order
# tickets library's tests (a re-entered change hands BookKeep a copy of the caller's ticket) and
# the report window's (its rows are freed when the link retires the reports); the order form's
# (a closed form lets go of every resource and of its registration with the order data store); the quote board
# objects' (the sorts of a thousand symbols by every field kind, the easy board's list rows on a
# short page, the warrant and reserve figures), the board's underlying boxes (the shared category
# table after the board that opened it has closed) and its saved view state, with the fuzz
# programs of that state and of its underlying lines.
boards='tickerwall\.(BoardSort|ReserveSymbol|WarrantSymbol[A-Za-z]*|HistVola[A-Za-z]*|EasyBoard[A-Za-z]*|WarnObj|OptionBasicObjLink|BoardObjectHooks|UnderlyingBoxes[A-Za-z]*|SavedViews)\.'
tests='^((quote|order|bookkeep|bulkticket_shared|calculator_shared|ticketkit|fillwatch|tradepad)[._]|'"$boards"'|tickerwall_fuzz_(font_file|saved_state|underlyings)$|tradepad_fuzz_|calculator_fuzz_)'
targets=$(ninja -C "$build" -t targets all |
  sed -n -E 's/^((quote|order|bookkeep)_[A-Za-z0-9_]+|fuzz_(quote|order|bookkeep|tradepad|calculator)_[A-Za-z0-9_]+|fuzz_tickerwall_(font_file|saved_state|underlyings)): phony$/\1/p' | sort -u)
targets="PriceLink BrokerLink common_base common_codecs common_net common_bindings common_quotes
  bulkticket_shared_tests calculator_shared_tests ticketkit_tests fillwatch_tests tickerwall_tests tradepad_tests $targets"
if [ "$step" != tests ] && [ -s "$build/plain-objects.txt" ]; then
  # The plain build's objects that these targets link, up to date there; should that fail (a plain
  # build laid out otherwise), everything is compiled here.
  objects=$(ninja -C "$build" -t inputs $targets | sed -n "s|^$plain/||p")
  if [ -n "$objects" ] && ! ninja -C "$plain" $objects; then
    echo "the plain build's objects could not be brought up to date: all is compiled here" >&2
    cmake -S "$root" -B "$build" -DVANTORO_PLAIN_BUILD= >/dev/null
  fi
fi
if [ "$step" != tests ]; then
  cmake --build "$build" -- -k 0 $targets
  echo "sanitized build took $(( $(date +%s) - start )) s"
fi
[ "$step" = build ] && exit 0
built=$(date +%s)

# A report of undefined behaviour fails its test as an address error does.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan-suppressions.txt}
cd "$build"
# Qt Multimedia's sample loader leaves objects for a deferred delete that never runs at exit;
# the sound player's tests are left out here (they run in the normal build).
# The leak checker of this tool chain takes a library's thread storage block that starts 16
# bytes into a page for the C library's own header and reads a size and start from it: the range
# is nonsense and the checker crashes walking it at exit ("Tracer caught signal 11") when the
# thread still runs. The server links keep no thread storage of that small size (BrokerLink none
# at all), so their blocks never start there; the order form's linked suites run here again.
# A huge block asked of the allocator must come back as null, as it does without the sanitizer.
export ASAN_OPTIONS="$ASAN_OPTIONS:allocator_may_return_null=1"
ctest --output-on-failure -j "$(nproc)" -R "$tests" -E 'SoundEffectPlayer' "$@"
echo "sanitized tests took $(( $(date +%s) - built )) s"

#!/usr/bin/env bash
# Starts the terminal from its application root (the build's, or VANTORO_APP_ROOT), against the
# local market (scripts/local-market.sh) unless it is turned off or the application root's host
# lists already name other servers; stops the market when the terminal ends (a market an earlier
# run left running is used again). While the terminal of the root runs already, only its market
# is started again (when it is not running: it was killed or stopped), with what it kept, and left
# running for that terminal, whose links come back to it by themselves; the terminal is brought
# forward. run-terminal.sh builds first and then comes here.
#   --no-local-market (or VANTORO_LOCAL_MARKET=0)   do not start the local market
#   --signing   the local market's accounts sign their orders with the user's certificate store
#   VANTORO_UPLOAD_PEER=1   also runs the uploader's service peer (build/bin/vantoro-uploadpeer) on
#               127.0.0.2 at the quote port (the uploader connects at the quote host's port) and
#               names it in System/KVUSystem.ini; what it receives lands in Temp/UploadPeer
set -euo pipefail
here=${0%/*}
[ "$here" = "$0" ] && here=.
# The source root, found without a subshell: each program or subshell the start waits on costs
# it a fork on a busy machine.
start_dir=$PWD
cd "$here/.."
root=$PWD
cd "$start_dir"
build=${VANTORO_BUILD_DIR:-$root/build}
app=${VANTORO_APP_ROOT:-$build/app}
use_market=${VANTORO_LOCAL_MARKET:-1}
args=()
for arg in "$@"; do
  if [ "$arg" = "--no-local-market" ]; then
    use_market=0
  elif [ "$arg" = "--signing" ]; then
    VANTORO_LOCAL_MARKET_ARGS="${VANTORO_LOCAL_MARKET_ARGS:-} --signing"
  else
    args+=("$arg")
  fi
done
if [ ! -x "$app/DeskHost" ]; then
  echo "$app/DeskHost is missing: nothing was started (scripts/run-terminal.sh builds it)." >&2
  exit 1
fi
cd "$app"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Nobody would see the terminal (or a start error's message): say so instead.
  echo "No display: DISPLAY is not set, so the terminal would have nowhere to show itself." >&2
  echo "Start it from a desktop session, or under a virtual display, for example:" >&2
  echo "  xvfb-run -a -s \"-screen 0 1280x1024x24\" $root/scripts/run-terminal.sh" >&2
  exit 2
fi
# shellcheck source=local-market.sh
. "$root/scripts/local-market.sh"

# Whether DeskHost runs from this application root (its working folder), its pid then in
# $running. Read with the shell's own commands and in this shell: the start waits on every
# program and subshell it starts. The working folder is compared first: a look at it opens no
# file, and hardly any process works in the root, where reading every process's name took a
# start on a busy machine about 10 ms more.
running=
terminal_runs() {
  local dir comm
  for dir in /proc/[0-9]*; do
    [ "$dir/cwd" -ef "$1" ] || continue
    comm=
    read -r comm 2>/dev/null < "$dir/comm" || continue
    [ "$comm" = DeskHost ] || continue
    running=${dir#/proc/}
    return 0
  done
  return 1
}

# The market starts before the look for a running terminal, which takes a few milliseconds on
# a busy machine: the look is made while the market loads. It starts with hang-ups ignored, as a
# market brought back for a running terminal must outlive this script; this script's own run
# stops it at its end in every other case.
use_local_market=0
if [ "$use_market" != "0" ] && ! local_market_other_hosts "$app"; then
  use_local_market=1
  [ -d "$app/Temp" ] || mkdir -p "$app/Temp"
  trap '' HUP
  local_market_launch "$app" "$build/bin/vantoro-localmarket" "$app/Temp/localmarket.log" || exit 1
  trap - HUP
fi
if terminal_runs "$app"; then
  # A second terminal would only bring the first forward, and its market would go with this
  # script: the market is brought back for the running terminal instead, and outlives this
  # script (the terminal's own run stops it when the terminal ends).
  if [ "$use_local_market" = 1 ]; then
    trap '' HUP
    local_market_ready || exit 1
    echo "The terminal is already running (pid $running): the local market runs for it (pid $local_market_pid," \
      "log $app/Temp/localmarket.log), and the terminal's links come back to it by themselves." >&2
  fi
  ./DeskHost ${args[@]+"${args[@]}"} || true
  exit 0
fi
upload_peer_pid=
if [ "${VANTORO_UPLOAD_PEER:-0}" = "1" ]; then
  upload_peer_port=${VANTORO_LOCAL_MARKET_QUOTE_PORT:-18001}
  mkdir -p "$app/Temp/UploadPeer" "$app/System"
  printf '[System]\nLoginServer=127.0.0.2\nCloudServer=127.0.0.2\nLoginPort=%s\n' "$upload_peer_port" \
    > "$app/System/KVUSystem.ini"
  "$build/bin/vantoro-uploadpeer" --address 127.0.0.2 --port "$upload_peer_port" --out "$app/Temp/UploadPeer" \
    --log "$app/Temp/uploadpeer.log" &
  upload_peer_pid=$!
  trap '[ -n "$upload_peer_pid" ] && kill "$upload_peer_pid" 2>/dev/null || true' EXIT
fi
if [ "$use_local_market" = 1 ]; then
  local_market_ready || exit 1
  trap 'local_market_stop "$app"; [ -n "$upload_peer_pid" ] && kill "$upload_peer_pid" 2>/dev/null || true' EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  status=0
  ./DeskHost ${args[@]+"${args[@]}"} || status=$?
  exit $status
fi
if [ -n "$upload_peer_pid" ]; then
  status=0
  ./DeskHost ${args[@]+"${args[@]}"} || status=$?
  exit $status
fi
exec ./DeskHost ${args[@]+"${args[@]}"}

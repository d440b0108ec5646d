#!/usr/bin/env bash
# Builds everything, then starts the terminal from the application root in the build tree,
# against the local market (scripts/local-market.sh) unless it is turned off or the
# application root's host lists already name other servers.
#   --no-local-market (or VANTORO_LOCAL_MARKET=0)   do not start the local market
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
use_market=${VANTORO_LOCAL_MARKET:-1}
args=()
for arg in "$@"; do
  if [ "$arg" = "--no-local-market" ]; then
    use_market=0
  else
    args+=("$arg")
  fi
done
"$root/scripts/build.sh"
app="$build/app"
if [ -x "$app/DeskHost" ]; then
  cd "$app"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # Nobody would see the terminal (or a start error's message): say so instead.
    echo "No display: DISPLAY is not set, so the terminal would have nowhere to show itself." >&2
    echo "Start it from a desktop session, or under a virtual display, for example:" >&2
    echo "  xvfb-run -a -s \"-screen 0 1280x1024x24\" $0" >&2
    exit 2
  fi
  # shellcheck source=local-market.sh
  . "$root/scripts/local-market.sh"
  if [ "$use_market" != "0" ] && ! local_market_other_hosts "$app"; then
    mkdir -p "$app/Temp"
    local_market_start "$app" "$build/bin/vantoro-localmarket" "$app/Temp/localmarket.log" || exit 1
    trap local_market_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    status=0
    ./DeskHost ${args[@]+"${args[@]}"} || status=$?
    exit $status
  fi
  exec ./DeskHost ${args[@]+"${args[@]}"}
fi
echo "Built everything into $app, but $app/DeskHost is missing: nothing was started." >&2
exit 1

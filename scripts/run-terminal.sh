#!/usr/bin/env bash
# Builds everything, then starts the terminal from the application root in the build tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORO_BUILD_DIR:-$root/build}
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
  exec ./DeskHost "$@"
fi
echo "Built everything into $app, but $app/DeskHost is missing: nothing was started." >&2
exit 1

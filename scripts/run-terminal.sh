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
    echo "No display: starting the terminal under Xvfb."
    exec xvfb-run -a ./DeskHost "$@"
  fi
  exec ./DeskHost "$@"
fi
echo "Built everything into $app, but $app/DeskHost is missing: nothing was started." >&2
exit 1

#!/usr/bin/env bash
# Builds everything, then starts the terminal (scripts/start-terminal.sh: against the local
# market unless it is turned off or the application root's host lists name other servers).
#   --no-local-market (or VANTORO_LOCAL_MARKET=0)   do not start the local market
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "$root/scripts/start-terminal.sh" "$@"

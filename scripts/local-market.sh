#!/usr/bin/env bash
# The local market for run-terminal.sh (sourced): decides whether to start it, writes the host
# entries of the application root on first start, starts it and stops it.
#
#   VANTORO_LOCAL_MARKET=0             never start it (run-terminal.sh --no-local-market too)
#   VANTORO_LOCAL_MARKET_QUOTE_PORT    the quote port (18001)
#   VANTORO_LOCAL_MARKET_ORDER_PORT    the order port (18002)
#   VANTORO_LOCAL_MARKET_RATE          quote updates a second (20)
#   VANTORO_LOCAL_MARKET_ARGS          more of the market's options, e.g. "--stocks 2000"

local_market_quote_port=${VANTORO_LOCAL_MARKET_QUOTE_PORT:-18001}
local_market_order_port=${VANTORO_LOCAL_MARKET_ORDER_PORT:-18002}
local_market_pid=

# The host lists of the two links, in the application root.
local_market_host_files() {
  echo "$1/Quote/Config/HostInfo.ini" "$1/Order/Config/HostInfo.ini"
}

# True when a host list names a server other than the local market's entries.
local_market_other_hosts() {
  local app=$1 file section
  for file in $(local_market_host_files "$app"); do
    [ -f "$file" ] || continue
    while IFS= read -r section; do
      case "$section" in
        "[127.0.0.1:$local_market_quote_port]" | "[127.0.0.1:$local_market_order_port]") ;;
        *) return 0 ;;
      esac
    done < <(tr -d '\r' < "$file" | grep -E '^\[.*\][[:space:]]*$' | sed 's/[[:space:]]*$//')
  done
  return 1
}

# Writes a host list naming the local market, unless the file exists (a second run reuses it).
local_market_write_hosts() {
  local file=$1 port=$2
  [ -f "$file" ] && return 0
  mkdir -p "$(dirname "$file")"
  printf '[127.0.0.1:%s]\nName=Local market\nComp=Local market\nCount=1\nItem00=127.0.0.1\nType=0\nDefault=1\n' \
    "$port" > "$file.tmp" && mv "$file.tmp" "$file"
}

# Makes the order link take its symbols, products and tick tables from the order server (the
# local market serves them), unless the order link's settings exist (a second run reuses them).
local_market_write_order_settings() {
  local file=$1
  [ -f "$file" ] && return 0
  mkdir -p "$(dirname "$file")"
  printf '[Property]\nUseOrderSymbols=1\n' > "$file.tmp" && mv "$file.tmp" "$file"
}

# local_market_start <application root> <program> <log file>: starts the market and waits for
# it to say it is ready; on failure prints its one line and returns 1.
local_market_start() {
  local app=$1 program=$2 log=$3 quote_file order_file
  read -r quote_file order_file <<< "$(local_market_host_files "$app")"
  if [ ! -x "$program" ]; then
    echo "The local market $program is missing: start with --no-local-market, or build it." >&2
    return 1
  fi
  "$program" --quote-port "$local_market_quote_port" --order-port "$local_market_order_port" \
    --rate "${VANTORO_LOCAL_MARKET_RATE:-20}" ${VANTORO_LOCAL_MARKET_ARGS:-} > "$log" 2>&1 &
  local_market_pid=$!
  local i
  for i in $(seq 1 100); do
    if grep -q "quotes on" "$log" 2>/dev/null; then
      local_market_write_hosts "$quote_file" "$local_market_quote_port"
      local_market_write_hosts "$order_file" "$local_market_order_port"
      local_market_write_order_settings "$app/Order/Config/System.ini"
      return 0
    fi
    if ! kill -0 "$local_market_pid" 2>/dev/null; then
      wait "$local_market_pid" 2>/dev/null || true
      local_market_pid=
      cat "$log" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "The local market did not start within 5 seconds (its output: $log)." >&2
  local_market_stop
  return 1
}

local_market_stop() {
  if [ -n "$local_market_pid" ]; then
    kill -TERM "$local_market_pid" 2>/dev/null || true
    wait "$local_market_pid" 2>/dev/null || true
    local_market_pid=
  fi
}

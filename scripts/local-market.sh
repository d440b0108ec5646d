#!/usr/bin/env bash
# The local market for run-terminal.sh (sourced): decides whether to start it, writes the host
# entries of the application root on first start, starts it and stops it. A market that an
# earlier run started and left running (its terminal was killed) is found by the pid file in the
# application root's Temp folder and used again; one whose program was rebuilt since is replaced.
#
#   VANTORO_LOCAL_MARKET=0             never start it (run-terminal.sh --no-local-market too)
#   VANTORO_LOCAL_MARKET_QUOTE_PORT    the quote port (18001)
#   VANTORO_LOCAL_MARKET_ORDER_PORT    the order port (18002)
#   VANTORO_LOCAL_MARKET_CLOUD_PORT    the cloud watch-list service's HTTP port (18003)
#   VANTORO_LOCAL_MARKET_RATE          quote updates a second (20)
#   VANTORO_LOCAL_MARKET_ARGS          more of the market's options, e.g. "--stocks 2000"

local_market_quote_port=${VANTORO_LOCAL_MARKET_QUOTE_PORT:-18001}
local_market_order_port=${VANTORO_LOCAL_MARKET_ORDER_PORT:-18002}
local_market_cloud_port=${VANTORO_LOCAL_MARKET_CLOUD_PORT:-18003}
local_market_pid=
local_market_child=0 # 1 when this shell started the market (it can wait for it)
local_market_program= # the market's program, as local_market_start was given it

local_market_pid_file() {
  echo "$1/Temp/localmarket.pid"
}

# Whether a market started earlier from this application root still runs the same program on
# the same ports: its pid then in $local_market_earlier_pid (set in this shell, without a
# subshell, on the run command's way to the terminal).
local_market_earlier_pid=
local_market_earlier() {
  local app=$1 program=$2 file="$1/Temp/localmarket.pid" pid quote order cloud started exe
  local_market_earlier_pid=
  [ -f "$file" ] || return 1
  read -r pid quote order cloud started < "$file" || true
  [ -n "${pid:-}" ] && [ "$quote" = "$local_market_quote_port" ] && [ "$order" = "$local_market_order_port" ] &&
    [ "$cloud" = "$local_market_cloud_port" ] || return 1
  kill -0 "$pid" 2>/dev/null || return 1
  [ "$started" -ef "$program" ] || return 1
  # The same program file, as it is now: used again (compared by the shell, without a program).
  if [ "/proc/$pid/exe" -ef "$program" ]; then
    local_market_earlier_pid=$pid
    return 0
  fi
  exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || return 1
  case "$exe" in
    *" (deleted)")
      # Rebuilt since it started: the old one goes, the new one starts.
      echo "Stopping the local market started earlier (pid $pid): its program was rebuilt." >&2
      local_market_end "$pid"
      rm -f "$file"
      return 1
      ;;
  esac
  [ "$(readlink -f "$exe")" = "$(readlink -f "$program")" ] || return 1
  local_market_earlier_pid=$pid
}

# Ends a market this shell did not start (no wait possible): TERM, then KILL after 5 seconds.
local_market_end() {
  local pid=$1 i
  kill -TERM "$pid" 2>/dev/null || return 0
  for i in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    # Ended, and left for its new parent to reap.
    [ "$(cut -d ' ' -f 3 "/proc/$pid/stat" 2>/dev/null)" = Z ] && return 0
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
}

# What listens on a port, as "<pid> <name>" when the system tells (only for the user's own
# processes); nothing otherwise.
local_market_port_holder() {
  command -v ss > /dev/null 2>&1 || return 0
  ss -ltnpH "sport = :$1" 2>/dev/null | sed -n 's/.*users:(("\([^"]*\)",pid=\([0-9]*\).*/\2 \1/p' | head -n 1
}

# The host lists of the two links, in the application root.
local_market_host_files() {
  echo "$1/Quote/Config/HostInfo.ini" "$1/Order/Config/HostInfo.ini"
}

# True when a host list names a server other than the local market's entries. Read with the
# shell's own commands: the run command's start waits on every program it starts.
local_market_other_hosts() {
  local app=$1 file line
  for file in "$app/Quote/Config/HostInfo.ini" "$app/Order/Config/HostInfo.ini"; do
    [ -f "$file" ] || continue
    while IFS= read -r line || [ -n "$line" ]; do
      line=${line%$'\r'}
      line=${line%"${line##*[![:space:]]}"} # trailing blanks
      [[ $line == \[*\] ]] || continue
      case "$line" in
        "[127.0.0.1:$local_market_quote_port]" | "[127.0.0.1:$local_market_order_port]") ;;
        *) return 0 ;;
      esac
    done < "$file"
  done
  return 1
}

# Writes a host list naming the local market, unless the file exists (a second run reuses it).
local_market_write_hosts() {
  local file=$1 port=$2
  [ -f "$file" ] && return 0
  mkdir -p "${file%/*}"
  printf '[127.0.0.1:%s]\nName=Local market\nComp=Local market\nCount=1\nItem00=127.0.0.1\nType=0\nDefault=1\n' \
    "$port" > "$file.tmp" && mv "$file.tmp" "$file"
}

# Makes the order link take its symbols, products and tick tables from the order server (the
# local market serves them) and number its orders, as a broker's terminals do (an order on its
# way when the link drops is then found by its number in the day's reports, or told as not
# received), unless the order link's settings exist (a second run reuses them).
local_market_write_order_settings() {
  local file=$1
  [ -f "$file" ] && return 0
  mkdir -p "${file%/*}"
  printf '[Property]\nUseOrderSymbols=1\nSerialNumberEnabled=1\n' > "$file.tmp" && mv "$file.tmp" "$file"
}

# Points the cloud watch-list window at the market's service, unless its settings name another
# service (an empty endpoint, as shipped, or the loopback's are ours to set).
local_market_write_cloud_settings() {
  local file=$1 port=$2 endpoint= line
  if [ -f "$file" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      if [[ $line == Endpoint1=* ]]; then
        endpoint=${line#Endpoint1=}
        endpoint=${endpoint%$'\r'}
        break
      fi
    done < "$file"
  fi
  case "$endpoint" in
    "http://127.0.0.1:$port/quote_product_service.jsp") return 0 ;; # written so before
    "" | http://127.0.0.1:*) ;;
    *) return 0 ;;
  esac
  mkdir -p "${file%/*}"
  printf '[Service]\nEndpoint1=http://127.0.0.1:%s/quote_product_service.jsp\nEndpoint2=http://127.0.0.1:%s/quote_product_service2.jsp\nProductTable=\nBrokerCode=\n' \
    "$port" "$port" > "$file.tmp" && mv "$file.tmp" "$file"
}

# local_market_write_equity_settings <LivePledge.ini> <cloud port>: the futures accounts' equity
# page is the local market's (on its cloud port), unless the file names a page of its own (any
# address this function did not write, a loopback one included).
local_market_write_equity_settings() {
  local file=$1 port=$2 url= line section= ours=0
  local mark="; The real-time equity page of the local market (written by the run command)."
  if [ -f "$file" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      line=${line%$'\r'}
      case "$line" in
        "$mark") ours=1 ;;
        "["*"]") section=$line ;;
        url=*) [ "$section" = "[Future]" ] && url=${line#url=} ;;
      esac
    done < "$file"
  fi
  [ "$url" = "http://127.0.0.1:$port/equity" ] && return 0 # written so before
  [ -z "$url" ] || [ "$ours" = 1 ] || return 0
  mkdir -p "${file%/*}"
  printf '%s\n' "$mark" \
    "[Future]" "url=http://127.0.0.1:$port/equity" "BranchNo=\$4" "Account=\$5" "" \
    "[IntFuture]" "url=" "" "[Stock]" "url=" > "$file.tmp" && mv "$file.tmp" "$file"
}

# Points the boards' stock-selection page (選股) at the market's service, unless the boards'
# settings name another page (the market's page on a loopback port, as shipped, is ours to set).
local_market_write_selection_page() {
  local file=$1 port=$2 line out= found=0
  [ -f "$file" ] || return 0
  local wanted="SelectionPage=http://127.0.0.1:$port/VMQ_selection/A00002.phtml"
  while IFS= read -r line || [ -n "$line" ]; do
    if [[ ${line%$'\r'} == SelectionPage=* ]]; then
      [[ ${line%$'\r'} == "$wanted" ]] && return 0
      [[ ${line%$'\r'} =~ ^SelectionPage=http://127\.0\.0\.1:[0-9]+/VMQ_selection/A00002\.phtml$ ]] || return 0
      line=$wanted
      found=1
    fi
    out+=$line$'\n'
  done < "$file"
  [ "$found" = 1 ] || return 0
  printf '%s' "$out" > "$file.tmp" && mv "$file.tmp" "$file"
}

# local_market_start <application root> <program> <log file>: uses the market an earlier run
# left running, or starts one and waits for it to say it is ready; on failure prints its one
# line (and, for a port in use, what holds it and how to stop it) and returns 1. The same as
# local_market_launch and then local_market_ready, between which the caller may do its own work
# while the market loads.
local_market_start() {
  local_market_launch "$@" && local_market_ready
}

# local_market_launch <application root> <program> <log file>: uses the market an earlier run
# left running (its settings written at once), or starts one without waiting for it.
local_market_app=
local_market_log=
local_market_loading=0 # 1 while a market started here has not said it is ready
local_market_launch() {
  local app=$1 program=$2 log=$3 earlier
  if [ ! -x "$program" ]; then
    echo "The local market $program is missing: start with --no-local-market, or build it." >&2
    return 1
  fi
  local_market_program=$program
  local_market_app=$app
  local_market_log=$log
  if local_market_earlier "$app" "$program"; then
    earlier=$local_market_earlier_pid
    echo "Using the local market started earlier (pid $earlier, log $log)." >&2
    local_market_pid=$earlier
    local_market_child=0
    local_market_write_settings "$app"
    return 0
  fi
  # Emptied here, before the market's own redirection empties it in its process: the first look
  # below may come first and must not read an earlier run's ready line.
  : > "$log"
  "$program" --quote-port "$local_market_quote_port" --order-port "$local_market_order_port" \
    --cloud-port "$local_market_cloud_port" \
    --rate "${VANTORO_LOCAL_MARKET_RATE:-20}" --state "$app/Temp/localmarket-positions.txt" \
    --control "$app/Temp/localmarket-control.txt" \
    ${VANTORO_LOCAL_MARKET_ARGS:-} > "$log" 2>&1 &
  local_market_pid=$!
  local_market_child=1
  local_market_loading=1
}

# The application root's settings that name the market (each written once, or when it names
# another port of ours).
local_market_write_settings() {
  local app=$1
  local_market_write_hosts "$app/Quote/Config/HostInfo.ini" "$local_market_quote_port"
  local_market_write_hosts "$app/Order/Config/HostInfo.ini" "$local_market_order_port"
  local_market_write_order_settings "$app/Order/Config/System.ini"
  local_market_write_cloud_settings "$app/CustomLib/SkyMirror.ini" "$local_market_cloud_port"
  local_market_write_equity_settings "$app/System/LivePledge.ini" "$local_market_cloud_port"
  local_market_write_selection_page "$app/System/TickerWall.ini" "$local_market_cloud_port"
}

# local_market_ready: waits for the market local_market_launch started to say it is ready and
# writes the settings that name it; at once for a market used again. On failure prints its one
# line and returns 1.
local_market_ready() {
  local app=$local_market_app log=$local_market_log wait_fd= pause pause_us
  [ "$local_market_loading" = 1 ] || return 0
  local_market_loading=0
  local port holder line ready
  # Up to 30 seconds: on a busy machine (several terminals and the tests starting together) the
  # market can take far longer than its usual fraction of a second to load its symbols. It says
  # so in a line of its own (after what it kept from an earlier run), which the shell reads
  # itself, at first every millisecond and then less often: the terminal starts as soon as the
  # market is ready. The pauses are the shell's own timed read on a pipe nothing writes to, not
  # a sleep program started for each.
  exec {wait_fd}<> <(:)
  local waited_us=0
  while ((waited_us < 30000000)); do
    ready=0
    while IFS= read -r line; do
      if [[ $line == *"quotes on"* ]]; then
        ready=1
        break
      fi
    done 2>/dev/null < "$log" || true
    if [ "$ready" = 1 ]; then
      local_market_write_settings "$app"
      [ -d "$app/Temp" ] || mkdir -p "$app/Temp"
      echo "$local_market_pid $local_market_quote_port $local_market_order_port $local_market_cloud_port $local_market_program" \
        > "$app/Temp/localmarket.pid"
      exec {wait_fd}<&-
      return 0
    fi
    if ! kill -0 "$local_market_pid" 2>/dev/null; then
      wait "$local_market_pid" 2>/dev/null || true
      local_market_pid=
      cat "$log" >&2
      if grep -q "is in use" "$log" 2>/dev/null; then
        for port in "$local_market_quote_port" "$local_market_order_port" "$local_market_cloud_port"; do
          holder=$(local_market_port_holder "$port")
          if [ -n "$holder" ]; then
            echo "Port $port is held by ${holder#* } (pid ${holder%% *}): stop it with 'kill ${holder%% *}'," \
              "or choose other ports with VANTORO_LOCAL_MARKET_QUOTE_PORT, VANTORO_LOCAL_MARKET_ORDER_PORT" \
              "and VANTORO_LOCAL_MARKET_CLOUD_PORT." >&2
          fi
        done
      fi
      exec {wait_fd}<&-
      return 1
    fi
    # 1 ms for the first 20 ms (the market is usually ready in about 15), then 10 ms.
    if ((waited_us < 20000)); then pause=0.001 pause_us=1000; else pause=0.01 pause_us=10000; fi
    read -r -t "$pause" -u "$wait_fd" _ 2>/dev/null || true
    waited_us=$((waited_us + pause_us))
  done
  exec {wait_fd}<&-
  echo "The local market did not start within 30 seconds (its output: $log)." >&2
  local_market_stop "$app"
  return 1
}

# local_market_stop [application root]: stops the market this run uses and forgets its pid file;
# with the root, also the market a later start brought back for this run's terminal after its
# own had gone (the pid file names it, running the same program).
local_market_stop() {
  local later
  if [ -n "$local_market_pid" ]; then
    if [ "$local_market_child" = 1 ]; then
      kill -TERM "$local_market_pid" 2>/dev/null || true
      wait "$local_market_pid" 2>/dev/null || true
    else
      local_market_end "$local_market_pid"
    fi
    if [ -n "${1:-}" ]; then
      if [ -n "$local_market_program" ] && local_market_earlier "$1" "$local_market_program" 2> /dev/null &&
        later=$local_market_earlier_pid && [ "$later" != "$local_market_pid" ]; then
        echo "Stopping the local market started again for this terminal (pid $later)." >&2
        local_market_end "$later"
      fi
      rm -f "$(local_market_pid_file "$1")"
    fi
    local_market_pid=
  fi
}

#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build, the terminal and the tests need and the
# machine does not have yet. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config git python3
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libcurl4-openssl-dev libssl-dev libzip-dev libpugixml-dev
  libxlsxwriter-dev # the batch window's spreadsheet export
  fonts-wqy-microhei fontconfig
  xvfb xauth
  dbus-daemon # the session bus of the start benchmark's desktop (scripts/bench-terminal.sh)
  fluxbox xdotool x11-utils
  lhasa jlha-utils openssl tinyproxy
  python3-pil
  clang-format-14 # the format step (scripts/format-check.sh): Debian 12's, the version .clang-format is kept for
  python3-openpyxl python3-xlwt python3-xlrd unrtf # the spreadsheet and export tests' fixtures and readers
  gnumeric # ssconvert reads the quote board's exported workbooks back in its tests
  python3-numpy python3-scipy # the option chain benchmark's reference (scripts/run-benchmarks.sh)
  libboost-dev # the posts benchmark's reference ring, Boost.Lockfree (scripts/run-benchmarks.sh)
  qt6-webengine-dev qt6-webchannel-dev # the web view of platform/web
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

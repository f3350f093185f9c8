#!/usr/bin/env bash
# Runs the mice harness on herdinput.dll under Wine in a private Xvfb display, and sends it one
# round of X input with xdotool when it says it is ready (MiceHarness.cpp checks it).
#   run-mice-check.sh <prefix> <mice_harness.exe> <herdinput.dll> <herdbridge.dll> <work directory>
set -uo pipefail
. "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$1"
harness=$2 dll=$3 bridge=$4 work=$5
require_file "$harness" "mice harness"
require_file "$dll" "herdinput DLL"
require_file "$bridge" "herdbridge DLL"

rm -rf "$work"
mkdir -p "$work"

xvfb_pid=""
harness_pid=""
cleanup() {
  [ -n "$harness_pid" ] && kill "$harness_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && { end_wineserver; kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
}
trap cleanup EXIT
start_xvfb "$work"

timeout 120 wine "$harness" "$(windows_path "$dll")" "$(windows_path "$bridge")" "$(windows_path "$work")" </dev/null &
harness_pid=$!

# Buttons 4 and 5 are X's wheel, 6 and 7 its horizontal wheel, 8 and 9 back and forward.
step() { xdotool "$@"; sleep 0.2; }
if wait_marker ready1 "$harness_pid"; then
  step mousemove_relative -- 10 5; step mousemove_relative -- -7 3
  for button in 1 3 2 4 5 6 7 8 9; do step click $button; done
  touch "$work/done1"
  wait_marker received1 "$harness_pid" || echo "harness did not finish the round"
  # The second round, with herdbridge sharing the session's capture.
  if wait_marker ready2 "$harness_pid"; then
    step mousemove_relative -- 4 0; step click 1
    touch "$work/done2"
    wait_marker received2 "$harness_pid" || echo "harness did not finish its second round"
  else
    echo "harness not ready for its second round"
  fi
else
  echo "harness not ready for its round"
fi

wait "$harness_pid"
status=$?
harness_pid=""
exit $status

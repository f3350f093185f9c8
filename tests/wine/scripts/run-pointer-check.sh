#!/usr/bin/env bash
# Runs the pointer harness on herdbridge.dll under Wine in a private Xvfb display, and sends
# it X input with xdotool, round by round, when it says it is ready.
#   run-pointer-check.sh <prefix> <pointer_harness.exe> <herdbridge.dll> <work directory>
# The input of each round is what PointerHarness.cpp expects in roundInputs.
set -uo pipefail
. "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$1"
harness=$2 dll=$3 work=$4
require_file "$harness" "pointer harness"
require_file "$dll" "herdbridge DLL"

rm -rf "$work"
mkdir -p "$work"

xvfb_pid=""
harness_pid=""
holder_pid=""
cleanup() {
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
  [ -n "$harness_pid" ] && kill "$harness_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && { end_wineserver; kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
}
trap cleanup EXIT

start_xvfb "$work"

timeout 120 wine "$harness" "$(windows_path "$dll")" "$(windows_path "$work")" </dev/null &
harness_pid=$!

# The pauses only keep the motion reports apart; the harness sums motion per axis anyway.
step() { xdotool "$@"; sleep 0.2; }
send_round() {
  case $1 in
    1) step mousemove_relative -- 10 5; step mousemove_relative -- -7 3
       step click 1; step click 3; step click 2; step click 4; step click 5; step click 8; step click 9 ;;
    2) step mousemove_relative -- 4 -6; step click 1 ;;
    3) step mousemove_relative -- -5 2; step mousemove_relative -- 3 -1 ;;
  esac
}

# Round 3 runs while a second harness process holds the foreground.
prepare_round() {
  [ "$1" = 3 ] || return 0
  timeout 90 wine "$harness" --hold-foreground "$(windows_path "$work")" </dev/null &
  holder_pid=$!
  wait_marker holder-ready "$holder_pid" || echo "FAILED: the foreground holder did not take the foreground"
}
finish_round() {
  [ "$1" = 3 ] || return 0
  touch "$work/release"
  wait "$holder_pid"
  holder_status=$?
  holder_pid=""
}

# The handshake of each round (harness/Handshake.h).
holder_status=0
for round in 1 2 3; do
  wait_marker "prepare$round" "$harness_pid" || { echo "harness did not reach round $round"; break; }
  prepare_round "$round"
  touch "$work/prepared$round"
  wait_marker "ready$round" "$harness_pid" || { echo "harness not ready for round $round"; break; }
  send_round "$round"
  touch "$work/done$round"
  wait_marker "received$round" "$harness_pid" || echo "harness did not finish round $round"
  finish_round "$round"
done
touch "$work/release"

wait "$harness_pid"
status=$?
harness_pid=""
[ -n "$holder_pid" ] && { wait "$holder_pid"; holder_status=$?; holder_pid=""; }
[ $holder_status -eq 0 ] || { echo "FAILED: the foreground holder ended with status $holder_status"; status=1; }
exit $status

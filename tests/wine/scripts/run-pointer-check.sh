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
command -v Xvfb >/dev/null || { echo "FAILED: Xvfb not installed" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "FAILED: xdotool not installed" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"

xvfb_pid=""
harness_pid=""
cleanup() {
  [ -n "$harness_pid" ] && kill "$harness_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && { end_wineserver; kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAILED: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

timeout 120 wine "$harness" "$(windows_path "$dll")" "$(windows_path "$work")" </dev/null &
harness_pid=$!

# Waits (bounded) for the harness's ready marker of a round; false when the harness ended.
wait_ready() {
  for _ in $(seq 600); do
    [ -f "$work/ready$1" ] && return 0
    kill -0 "$harness_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# The pauses only keep the motion reports apart; the harness sums motion per axis anyway.
step() { xdotool "$@"; sleep 0.2; }
send_round() {
  case $1 in
    1) step mousemove_relative -- 10 5; step mousemove_relative -- -7 3
       step click 1; step click 3; step click 2; step click 4; step click 5 ;;
    2) step mousemove_relative -- 4 -6; step click 1 ;;
  esac
}

for round in 1 2; do
  wait_ready "$round" || { echo "harness not ready for round $round"; break; }
  send_round "$round"
  touch "$work/done$round"
done

wait "$harness_pid"
status=$?
harness_pid=""
exit $status

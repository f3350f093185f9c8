#!/bin/sh
# Runs inside the virtual machine: each peer program in turn, each starting its own
# peer_devices, in several passes, then peer_summary over what they measured, which prints
# the ROW lines. The remote is bound by hid-generic (the special drivers are passed over and
# hid-wiimote is unloaded), so no kernel driver sets it up beside the library under test.
#   peers-guest.sh PEERS_ENV PASSES MOTION_EVENTS RATE CLICK_ROUNDS CLICK_RATE SETUP_ROUNDS FLIPS
# Each pass runs every program once: one warm-up and one measured round of MOTION_EVENTS
# paced at RATE, CLICK_ROUNDS rounds of clicks at CLICK_RATE frames/s, SETUP_ROUNDS set-ups
# of the remote, one warm-up and one measured round of FLIPS flips.
set -u
. "$1"
passes=$2 events=$3 rate=$4 clicks=$5 click_rate=$6 setups=$7 flips=$8
helper=$peer_bin/peer_devices
out=/dev/shm/herd-peers
mkdir -p "$out"
modprobe -r hid-wiimote 2>/dev/null
echo 1 >/sys/module/hid/parameters/ignore_special_drivers || { echo "peers: cannot pass over hid-wiimote"; exit 1; }

failed=0
run() {
  echo "peers: $1" >&2
  shift
  "$@" >>"$out/lines" || { echo "peers: $* failed" >&2; failed=1; }
}
java_rows() {
  run "Java: $1" "$java" -Djava.library.path="$peer_library_path" -cp "$peer_classpath" "$@"
}
# The readers take turns pass by pass, so that a change in the host's load falls on all of them.
for pass in $(seq "$passes"); do
  dir=$out/$pass
  mkdir -p "$dir"
  echo "PASS $dir" >>"$out/lines"
  run "plain evdev reader" "$peer_bin/peer_evdev" "$helper" "$dir" "$events" "$rate" 1 "$clicks" "$click_rate"
  [ -z "$peer_hidapi" ] || run "hidapi" "$peer_hidapi" "$helper" "$dir" "$setups" "$flips"
  [ -z "$peer_sdl" ] || run "SDL2" "$peer_sdl" "$helper" "$dir" "$setups" "$flips"
  if [ -n "$peer_classpath" ]; then
    # Each Java library in a JVM of its own, so that no other library's threads share it.
    for rows in HerdpointRows MouseSessionRows JInputRows; do
      java_rows "$rows" "$helper" "$dir" "$events" "$rate" 1 "$clicks" "$click_rate"
    done
    java_rows HandsetRows "$helper" "$dir" "$setups" "$flips"
  fi
done
"$peer_bin/peer_summary" "$out" <"$out/lines"
exit $failed

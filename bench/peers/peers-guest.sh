#!/bin/sh
# Runs inside the virtual machine: each peer program in turn, each starting its own
# peer_devices, then peer_summary over what they measured, which prints the ROW lines. The
# remote is bound by hid-generic (the special drivers are passed over and hid-wiimote is
# unloaded), so no kernel driver sets it up beside the library under test.
#   peers-guest.sh PEERS_ENV MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE SETUP_ROUNDS FLIPS
set -u
. "$1"
events=$2 rate=$3 rounds=$4 clicks=$5 click_rate=$6 setups=$7 flips=$8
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
run "plain evdev reader" "$peer_bin/peer_evdev" "$helper" "$out" "$events" "$rate" "$rounds" "$clicks" "$click_rate"
[ -z "$peer_hidapi" ] || run "hidapi" "$peer_hidapi" "$helper" "$out" "$setups" "$flips"
[ -z "$peer_sdl" ] || run "SDL2" "$peer_sdl" "$helper" "$out" "$setups" "$flips"
if [ -n "$peer_classpath" ]; then
  # Each Java library in a JVM of its own, so that no other library's threads share it.
  for rows in HerdpointRows MouseSessionRows JInputRows; do
    run "Java: $rows" "$java" -Djava.library.path="$peer_library_path" -cp "$peer_classpath" "$rows" \
      "$helper" "$out" "$events" "$rate" "$rounds" "$clicks" "$click_rate"
  done
  run "Java: HandsetRows" "$java" -Djava.library.path="$peer_library_path" -cp "$peer_classpath" HandsetRows \
    "$helper" "$out" "$setups" "$flips"
fi
"$peer_bin/peer_summary" "$out" <"$out/lines"
exit $failed

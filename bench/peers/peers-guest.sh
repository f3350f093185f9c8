#!/bin/sh
# Runs inside the virtual machine: each peer program in turn, each starting its own
# peer_devices, in several passes, then peer_summary over what they measured, which prints
# the ROW lines. The remote is bound by hid-generic (the special drivers are passed over and
# hid-wiimote is unloaded), so no kernel driver sets it up beside the library under test.
#   peers-guest.sh PEERS_ENV all|mice|remotes PASSES MOTION_EVENTS RATE CLICK_ROUNDS CLICK_RATE SETUP_ROUNDS FLIPS
#                  REST_SECONDS PAIR_SECONDS PROBE_SECONDS PAIR_RATES
# Each pass runs every program once (mice, remotes: the mouse or the remote programs only):
# one warm-up and one measured round of MOTION_EVENTS paced at RATE, CLICK_ROUNDS rounds of
# clicks at CLICK_RATE frames/s, SETUP_ROUNDS set-ups of the remote, one warm-up and one
# measured round of FLIPS flips; JVMs at rest, a still remote and four remotes for REST_SECONDS; two mice for PAIR_SECONDS at the highest of PAIR_RATES
# (a quoted list, rising) that the plain reader takes without loss in PROBE_SECONDS. Later
# passes use the rate the first one found.
set -u
. "$1"
what=$2 passes=$3 events=$4 rate=$5 clicks=$6 click_rate=$7 setups=$8 flips=$9
shift 9
rest=$1 pair_seconds=$2 probe_seconds=$3 pair_rates=$4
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
# A JVM that dies writes its error report to the console, where the bench's log keeps it (the
# machine's files go with it).
java_rows() {
  run "Java: $1" "$java" -XX:+ErrorFileToStderr -Djava.library.path="$peer_library_path" -cp "$peer_classpath" "$@"
}
# The rate of the plain reader's last whole run of two mice.
pair_rate() {
  sed -n 's/^PAIR pair\.evdev \([0-9]*\) .*/\1/p' "$out/lines" | tail -n 1
}
mice_pass() {
  dir=$1
  run "plain evdev reader" "$peer_bin/peer_evdev" "$helper" "$dir" "$events" "$rate" 1 "$clicks" "$click_rate"
  # shellcheck disable=SC2086 # the rates are words
  run "plain evdev reader, two mice" "$peer_bin/peer_evdev_pair" "$helper" "$pair_seconds" "$probe_seconds" $pair_rates
  pair_rates=$(pair_rate)
  [ -n "$pair_rates" ] || { echo "peers: the plain reader ran no two-mice run" >&2; exit 1; }
  run "herdinput called directly" "$peer_bin/peer_herdinput" "$helper" "$dir" "$events" "$rate" 1
  [ -n "$peer_classpath" ] || return 0
  # Each Java library in a JVM of its own, so that no other library's threads share it.
  java_rows HerdpointRows "$helper" "$dir" "$events" "$rate" 1 "$clicks" "$click_rate"
  java_rows MouseSessionRows "$helper" "$dir" "$events" "$rate" 1 "$clicks" "$click_rate" \
    "$rest" "$pair_rates" "$pair_seconds" "$peer_bin/peer_evdev_pair"
  java_rows JInputRows "$helper" "$dir" "$events" "$rate" 1 "$clicks" "$click_rate"
  # The floor of a Java library: the plain reader's loop in Java.
  java_rows JvmReaderRows "$helper" "$dir" "$events" "$rate" 1 "$clicks" "$click_rate"
}
# The still remote read by hidapi again while a bare JVM rests beside it: what a JVM's
# presence in the machine costs another program's reader.
hidapi_beside_jvm() {
  [ -n "$peer_hidapi" ] && [ -n "$peer_classpath" ] || return 0
  "$java" -cp "$peer_classpath" BareJvmRest $((rest * 4)) >/dev/null &
  jvm=$!
  sleep 5
  run "hidapi beside a JVM at rest" "$peer_hidapi" "$helper" "$dir" 0 0 "$rest" still.hidapi_jvm
  kill "$jvm" 2>/dev/null
  wait "$jvm" 2>/dev/null
}
# The remotes' rows: REST_SECONDS also times the still remote and the four remotes.
remotes_pass() {
  dir=$1
  [ -z "$peer_hidapi" ] || run "hidapi" "$peer_hidapi" "$helper" "$dir" "$setups" "$flips" "$rest"
  hidapi_beside_jvm
  run "herdinput's remotes called directly" "$peer_bin/peer_herdinput_remote" "$helper" "$rest"
  [ -z "$peer_sdl" ] || run "SDL2" "$peer_sdl" "$helper" "$dir" "$setups" "$flips"
  [ -n "$peer_classpath" ] || return 0
  java_rows HandsetRows "$helper" "$dir" "$setups" "$flips"
  java_rows RemotesRest "$helper" "$rest"
  # hidapi's still reader again, right after the still remote of RemotesRest.
  [ -z "$peer_hidapi" ] || run "hidapi, the still remote again" "$peer_hidapi" "$helper" "$dir" 0 0 "$rest" \
    still.hidapi_again
  java_rows FourRemotesRows "$helper" "$rest"
}
# The readers take turns pass by pass, so that a change in the host's load falls on all of them.
for pass in $(seq "$passes"); do
  dir=$out/$pass
  mkdir -p "$dir"
  echo "PASS $dir" >>"$out/lines"
  [ -z "$peer_classpath" ] || java_rows BareJvmRest "$rest"
  [ "$what" = remotes ] || mice_pass "$dir"
  [ "$what" = mice ] || remotes_pass "$dir"
done
"$peer_bin/peer_summary" "$out" <"$out/lines"
exit $failed

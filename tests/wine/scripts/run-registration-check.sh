#!/usr/bin/env bash
# Runs the registration harness under Wine in a private Xvfb display (Wine's user32 wants one
# for its windows, message-only ones too).
#   run-registration-check.sh <prefix> <registration_harness.exe>
set -uo pipefail
. "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$1"
require_file "$2" "registration harness"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && { end_wineserver; kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work"

timeout 60 wine "$2" </dev/null
status=$?
exit $status

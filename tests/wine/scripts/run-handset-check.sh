#!/usr/bin/env bash
# Runs the handset harness on one handset DLL under Wine.
#   run-handset-check.sh <prefix> <handset_harness.exe> <dll> <jni class>
set -uo pipefail
. "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$1"
harness=$2 dll=$3 cls=$4
require_file "$harness" "handset harness"
require_file "$dll" "handset DLL"
timeout 60 wine "$harness" "$(windows_path "$dll")" "$cls" </dev/null
status=$?
end_wineserver
exit $status

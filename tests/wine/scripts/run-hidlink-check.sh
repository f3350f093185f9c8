#!/usr/bin/env bash
# Runs the HID link harness under Wine.
#   run-hidlink-check.sh <prefix> <hidlink_harness.exe> <scratch directory>
set -uo pipefail
. "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$1"
harness=$2 scratch=$3
require_file "$harness" "HID link harness"
mkdir -p "$scratch"
timeout 60 wine "$harness" "$(windows_path "$scratch")" </dev/null
status=$?
end_wineserver
exit $status

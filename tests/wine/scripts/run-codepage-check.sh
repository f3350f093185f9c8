#!/usr/bin/env bash
# Runs the code page harness under Wine with a Western European locale, whose ANSI code
# page is Windows-1252.
#   run-codepage-check.sh <prefix> <codepage_harness.exe>
set -uo pipefail
. "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$1"
require_file "$2" "code page harness"
LC_ALL=en_US.UTF-8 timeout 60 wine "$2" </dev/null
status=$?
end_wineserver
exit $status

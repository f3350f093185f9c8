#!/usr/bin/env bash
# Reads the DLLs' version resources under Wine with dll_version.exe (one Wine start for all)
# and compares each with the project's version.
#   run-dll-version.sh <prefix> <dll_version.exe> <version> <dll>...
set -uo pipefail
. "$(dirname "$0")/../wine/scripts/wine-env.sh"
use_wine_prefix "$1"
harness=$2 version=$3
shift 3
require_file "$harness" "version reader"
paths=()
for dll in "$@"; do
  require_file "$dll" "DLL"
  paths+=("$(windows_path "$dll")")
done
mapfile -t lines < <(timeout 60 wine "$harness" "${paths[@]}" </dev/null 2>/dev/null | tr -d '\r')
end_wineserver
failed=0
for i in "${!paths[@]}"; do
  dll=${*:i+1:1}
  if [ "${lines[i]:-}" != "$version.0 $version" ]; then
    echo "FAILED: $dll: Windows reads its version resource as '${lines[i]:-}', expected '$version.0 $version'"
    failed=1
  else
    echo "$dll: ${lines[i]}"
  fi
done
exit $failed

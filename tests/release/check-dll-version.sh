#!/usr/bin/env bash
# Checks the version resource of a DLL: its strings (UTF-16 in the resource) must give the
# project's version as FileVersion and ProductVersion and the DLL's own file name.
#   check-dll-version.sh <dll> <version>
set -euo pipefail
dll=$1 version=$2
if [ ! -f "$dll" ]; then
  echo "FAILED: DLL not found: $dll (build the Windows presets first)" >&2
  exit 1
fi
resource=$(strings -el "$dll" | tr '\n' '|')
failed=0
for pair in "FileVersion|$version" "ProductVersion|$version" "OriginalFilename|$(basename "$dll")" \
            "ProductName|Herd input"; do
  if [[ "|$resource" != *"|$pair|"* ]]; then
    echo "FAILED: $dll has no version string ${pair/|/ = }"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "$dll: version $version"
exit $failed

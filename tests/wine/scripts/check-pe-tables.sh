#!/usr/bin/env bash
# Checks a DLL's export and import tables with objdump.
#   check-pe-tables.sh <objdump> <dll> <x86|x64> <jni class> <methods file> <imported dll>...
# The exports must be exactly the JNI names of the methods file's methods (decorated on
# x86, plain on x64; a line "class <jni class>" switches the class for the lines after it),
# each with a name (no ordinal-only entries); the imported DLLs must be
# exactly the listed ones, compared without case as Windows resolves them (the x64
# import library of hid names it HID.DLL, the x86 one hid.dll). A line "export <name>" of the
# methods file is a plain C export of that name.
set -euo pipefail
objdump=$1 dll=$2 arch=$3 cls=$4 methods=$5
shift 5
if [ ! -f "$dll" ]; then
  echo "FAILED: DLL not found: $dll (build the Windows presets first)" >&2
  exit 1
fi
command -v "$objdump" >/dev/null || { echo "FAILED: $objdump not installed" >&2; exit 1; }

tables=$("$objdump" -p "$dll")

expected_exports=$(grep -v -e '^#' -e '^$' "$methods" | while read -r method bytes; do
  if [ "$method" = export ]; then echo "$bytes"; continue; fi
  if [ "$method" = class ]; then cls=$bytes; continue; fi
  if [ "$arch" = x86 ]; then echo "_Java_${cls}_${method}@${bytes}"; else echo "Java_${cls}_${method}"; fi
done | LC_ALL=C sort)
actual_exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
                      names && /^\t\[ *[0-9]+\] / { print $NF; next }
                      names { names = 0 }' <<<"$tables" | LC_ALL=C sort)
address_entries=$(grep -c '^\s*\[ *[0-9]*\] +base\[' <<<"$tables" || true)

lowercase() { tr '[:upper:]' '[:lower:]'; }
expected_imports=$(printf '%s\n' "$@" | lowercase | LC_ALL=C sort)
actual_imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$tables" | lowercase | LC_ALL=C sort)

failed=0
compare() {
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1 of $dll differ (< expected, > actual):"
    diff <(echo "$2") <(echo "$3") || true
    failed=1
  fi
}
compare "export names" "$expected_exports" "$actual_exports"
compare "imported DLLs" "$expected_imports" "$actual_imports"
expected_count=$(grep -c . <<<"$expected_exports")
if [ "$address_entries" != "$expected_count" ]; then
  echo "FAILED: $dll has $address_entries export entries, expected $expected_count (one per name)"
  failed=1
fi
[ $failed -eq 0 ] && echo "$dll: $expected_count exports, imports $(sed -n "s/^\\s*DLL Name: //p" <<<"$tables" | tr "\\n" " ")"
exit $failed

#!/usr/bin/env bash
# Creates (or brings up to date) the Wine prefix that every Wine check uses.
#   make-prefix.sh <prefix>
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$1"
mkdir -p "$WINEPREFIX"
timeout 240 wineboot --init </dev/null
end_wineserver
test -f "$WINEPREFIX/system.reg" || { echo "FAILED: wineboot made no registry in $WINEPREFIX" >&2; exit 1; }
echo "Wine prefix ready: $WINEPREFIX ($(wine --version))"

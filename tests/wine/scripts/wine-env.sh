# Sourced by the Wine check scripts: the Wine environment of one prefix and small helpers.
#   use_wine_prefix <prefix>   export the prefix and quiet, dialog-free Wine settings
#   require_file <path> <what> fail the check when a built file is missing
#   windows_path <path>        the path as Wine's Z: drive shows it
#   end_wineserver             wait (bounded) for the prefix's wineserver to end

use_wine_prefix() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  # No Mono or Gecko installer dialogs: nothing here needs .NET or the HTML engine.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY
  # A server left by an interrupted check would carry its display over into this one.
  end_wineserver
}

require_file() {
  if [ ! -f "$1" ]; then
    echo "FAILED: $2 not found: $1 (build the Windows presets first)" >&2
    exit 1
  fi
}

windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}

# The server lingers a few seconds after its last process; the next check must not inherit
# it (it would keep this check's display, or lack of one). Bounded: a stuck server is killed.
end_wineserver() {
  timeout 30 wineserver -w || wineserver -k || true
}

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

# A private Xvfb display in work directory $1: sets DISPLAY and xvfb_pid, or fails the check.
# Xvfb picks a free display number itself and writes it to fd 3.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "FAILED: Xvfb not installed" >&2; exit 1; }
  command -v xdotool >/dev/null || { echo "FAILED: xdotool not installed" >&2; exit 1; }
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || { echo "FAILED: Xvfb did not start" >&2; cat "$1/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$1/display")"
}

# Waits (bounded) for marker file $1 in $work from the process $2; false when it ended.
wait_marker() {
  for _ in $(seq 600); do
    [ -f "$work/$1" ] && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

#!/bin/sh
# Runs inside the virtual machine: the real Windows handset DLLs under Wine against virtual
# remotes. hid-generic must own the remote, so that Wine's HID bus reaches it through
# hidraw and no kernel driver sends reports of its own.
#   wine-handset-tests.sh TEST_PROGRAM ARG...
set -u
special=/sys/module/hid/parameters/ignore_special_drivers
modprobe -r hid-wiimote 2>/dev/null
echo 1 >"$special" || { echo "wine-handset-tests: cannot set $special"; exit 1; }
exec "$@"

#!/bin/sh
# Runs inside the virtual machine: the remotes' core first with no kernel driver for the
# remote (hid-generic binds it), then beside the kernel's own hid-wiimote.
#   remote-core-tests.sh TEST_PROGRAM
set -u
program=$1
special=/sys/module/hid/parameters/ignore_special_drivers
modprobe -r hid-wiimote 2>/dev/null
echo 1 >"$special" || { echo "remote-core-tests: cannot set $special"; exit 1; }
"$program" --gtest_filter='RemoteCoreOnHidraw.*' || exit 1
echo 0 >"$special"
modprobe hid-wiimote || { echo "remote-core-tests: hid-wiimote cannot be loaded"; exit 1; }
"$program" --gtest_filter='RemoteCoreBesideKernelDriver.*' || exit 1
exit 0

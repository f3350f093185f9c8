#!/bin/sh
# Runs inside the virtual machine: the handset tests first with no kernel driver for the
# remote (hid-generic binds it, told to pass over the special drivers), then with the
# kernel's own Wii Remote driver, hid-wiimote, which then also witnesses that the simulated
# remote's extensions, dots and battery decode as set.
#   handset-tests.sh TEST_PROGRAM HANDSET_LIBRARY HANDSET2_LIBRARY
set -u
program=$1
shift
special=/sys/module/hid/parameters/ignore_special_drivers
modprobe -r hid-wiimote 2>/dev/null
echo 1 >"$special" || { echo "handset-tests: cannot set $special"; exit 1; }
"$program" --gtest_filter='HandsetOnHidraw*' "$@" || exit 1
echo 0 >"$special"
modprobe hid-wiimote || { echo "handset-tests: hid-wiimote cannot be loaded"; exit 1; }
"$program" --gtest_filter='HandsetBesideKernelDriver.*:*KernelDecodes*' "$@" || exit 1
uname -r
dmesg | grep -i wiimote | grep -v -e "New device" -e "Device removed" -e hidraw | tail -n 12
exit 0

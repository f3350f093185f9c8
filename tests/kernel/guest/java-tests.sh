#!/bin/sh
# Runs inside the virtual machine: one share of the Java classes' JUnit tests that CTEST_REGEX
# selects from the build tree (except those labelled host-only, which check files and
# metadata, not devices), each in a JVM with -Xcheck:jni. The tests are dealt out in CTest's
# order, one to each share in turn; share SHARE of SHARES runs every SHARES-th from the
# SHARE-th on (1-based), so the shares together run every test once, each share in a machine
# of its own.
#   java-tests.sh BUILD_DIR CTEST_REGEX SHARE SHARES
set -u
# Under emulation a JVM's optimising compiler and parallel collector cost more time than these
# short runs win back; the host's runs of the same classes keep the defaults.
export HERD_JUNIT_JVM_OPTIONS="-XX:TieredStopAtLevel=1 -XX:+UseSerialGC"
build=$1 selection=$2 share=$3 shares=$4
names=$(ctest --test-dir "$build" -N -R "$selection" -LE host-only |
  sed -n 's/^ *Test *#[0-9]*: \([^ ]*\)$/\1/p' |
  awk -v share="$share" -v shares="$shares" '(NR - share) % shares == 0')
[ -n "$names" ] || { echo "java-tests: share $share of $shares selects no test of $selection"; exit 1; }
# The names as one anchored expression; a name's dots are literal.
regex="^($(echo "$names" | sed 's/\./\\./g' | paste -sd '|'))\$"
ctest --test-dir "$build" -R "$regex" -LE host-only --no-tests=error --output-on-failure

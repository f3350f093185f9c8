#!/bin/sh
# Runs inside the virtual machine: the soak's JVM with -Xcheck:jni and the evdev witness
# preloaded, over hid-generic (the kernel's own Wii Remote driver unloaded, so that only the
# handset libraries talk to the remotes). Prints the JVM's figures, then the crashes and the
# JNI warnings; fails when the JVM's rules broke, it crashed or it warned.
#   soak-guest.sh JAVA CLASSES NATIVE_DIR DEVICE_HELPER WITNESS SEED SECONDS
set -u
java=$1 classes=$2 natives=$3 helper=$4 witness=$5 seed=$6 seconds=$7
modprobe -r hid-wiimote 2>/dev/null
echo 1 >/sys/module/hid/parameters/ignore_special_drivers || { echo "soak: cannot pass over hid-wiimote"; exit 1; }
work=$(mktemp -d /tmp/soak.XXXXXX)
cd "$work" || exit 1
echo "soak: seed $seed, $seconds s of script, kernel $(uname -r)"
LD_PRELOAD=$witness HERD_WITNESS_FILE=$work/witness.txt \
  "$java" -Xcheck:jni -Xms64m -Xmx64m -XX:+AlwaysPreTouch -XX:NativeMemoryTracking=summary -Djava.library.path="$natives" -cp "$classes" \
  SoakDriver "$seed" "$seconds" "$helper" "$work/witness.txt" >"$work/jvm.log" 2>&1
status=$?
grep -v '^WARNING in native method' "$work/jvm.log"
warnings=$(grep -c '^WARNING' "$work/jvm.log")
crashes=$(ls "$work"/hs_err_pid*.log 2>/dev/null | wc -l)
[ "$status" -ge 128 ] && crashes=$((crashes + 1))
echo "== the JVM: exit status $status, crashes $crashes, -Xcheck:jni warnings $warnings"
grep -A3 '^WARNING' "$work/jvm.log" | head -n 20
[ "$status" = 0 ] && [ "$crashes" = 0 ] && [ "$warnings" = 0 ]

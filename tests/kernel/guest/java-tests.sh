#!/bin/sh
# Runs inside the virtual machine: the Java classes' JUnit tests that CTEST_REGEX selects
# from the build tree (except those labelled host-only, which check files and metadata, not
# devices), then KernelDevicesTest, the Java classes over the ordinary libraries and the
# virtual devices of the device helper, each in a JVM with -Xcheck:jni.
#   java-tests.sh BUILD_DIR CTEST_REGEX JAVA JUNIT_CONSOLE CLASSES NATIVE_DIR DEVICE_HELPER RUN_JUNIT
set -u
build=$1 selection=$2 java=$3 console=$4 classes=$5 natives=$6 helper=$7 runner=$8
ctest --test-dir "$build" -R "$selection" -LE host-only --no-tests=error --output-on-failure || exit 1
cmake -DJAVA="$java" -DCONSOLE="$console" -DCLASSPATH="$classes" -DLIBRARY_PATH="$natives" \
  -DTEST_CLASS=KernelDevicesTest -DPROPERTIES="-Dherd.deviceHelper=$helper" -P "$runner"

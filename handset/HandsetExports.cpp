// The 24 JNI exports of one handset library and its one device object. Compiled once per
// library with HANDSET_INDEX (which matching remote it drives) and HANDSET_CLASS (the
// Java class in the export names). The JNI environment and the class are never used.
#include <jni.h>

#include <limits>

#include "HandsetDevice.h"

#ifndef HANDSET_INDEX
#error "HANDSET_INDEX must be defined"
#endif
#ifndef HANDSET_CLASS
#error "HANDSET_CLASS must be defined"
#endif

#define HANDSET_JNI_NAME_(cls, method) Java_##cls##_##method
#define HANDSET_JNI_NAME(cls, method) HANDSET_JNI_NAME_(cls, method)
#define HANDSET_EXPORT(type, method) extern "C" JNIEXPORT type JNICALL HANDSET_JNI_NAME(HANDSET_CLASS, method)

namespace {

constexpr std::int32_t handsetIndex = HANDSET_INDEX;

HandsetDevice device;

jfloat noValue() { return std::numeric_limits<jfloat>::quiet_NaN(); }

jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

jboolean start() { return toJava(device.connect(handsetIndex) && device.startReporting()); }

jboolean button(Button which) { return toJava(device.buttons[which]); }

enum Axis { AxisX, AxisY, AxisZ };

// Until a report with acceleration has come since init, the axes have no value (NaN, as
// before any init), not the calibration applied to bytes no report carried.
jfloat polledAccel(Axis axis) {
  float values[3] = {0.0f, 0.0f, 0.0f};
  device.pollReport();
  if (!device.accelReceived()) return noValue();
  device.calibratedAccel(values[AxisX], values[AxisY], values[AxisZ]);
  return values[axis];
}

}  // namespace

HANDSET_EXPORT(jboolean, init)(JNIEnv*, jclass) { return start(); }
HANDSET_EXPORT(jboolean, connect)(JNIEnv*, jclass) { return start(); }
HANDSET_EXPORT(jboolean, disconnect)(JNIEnv*, jclass) { return toJava(device.disconnect()); }
HANDSET_EXPORT(jfloat, x)(JNIEnv*, jclass) { return polledAccel(AxisX); }
HANDSET_EXPORT(jfloat, y)(JNIEnv*, jclass) { return polledAccel(AxisY); }
HANDSET_EXPORT(jfloat, z)(JNIEnv*, jclass) { return polledAccel(AxisZ); }
HANDSET_EXPORT(jboolean, a)(JNIEnv*, jclass) { return button(ButtonA); }
HANDSET_EXPORT(jboolean, b)(JNIEnv*, jclass) { return button(ButtonB); }
HANDSET_EXPORT(jboolean, up)(JNIEnv*, jclass) { return button(ButtonUp); }
HANDSET_EXPORT(jboolean, down)(JNIEnv*, jclass) { return button(ButtonDown); }
HANDSET_EXPORT(jboolean, left)(JNIEnv*, jclass) { return button(ButtonLeft); }
HANDSET_EXPORT(jboolean, right)(JNIEnv*, jclass) { return button(ButtonRight); }
HANDSET_EXPORT(jboolean, one)(JNIEnv*, jclass) { return button(ButtonOne); }
HANDSET_EXPORT(jboolean, two)(JNIEnv*, jclass) { return button(ButtonTwo); }
HANDSET_EXPORT(jboolean, minus)(JNIEnv*, jclass) { return button(ButtonMinus); }
HANDSET_EXPORT(jboolean, plus)(JNIEnv*, jclass) { return button(ButtonPlus); }
HANDSET_EXPORT(jboolean, home)(JNIEnv*, jclass) { return button(ButtonHome); }
HANDSET_EXPORT(jboolean, vibrate)(JNIEnv*, jclass, jboolean on) { return toJava(device.setRumble(on != 0)); }

HANDSET_EXPORT(jfloat, ir1x)(JNIEnv*, jclass) {
  float x = 0.0f;
  float y = 0.0f;
  device.pollReport();
  return device.irPoint1(x, y) ? x : 0.0f;
}

HANDSET_EXPORT(jfloat, ir1y)(JNIEnv*, jclass) {
  float x = 0.0f;
  float y = 0.0f;
  return device.irPoint1(x, y) ? y : 0.0f;
}

// Both libraries give the stored dot sizes, whatever the camera state.
HANDSET_EXPORT(jint, ir1s)(JNIEnv*, jclass) { return device.irDots.size1; }

HANDSET_EXPORT(jfloat, ir2x)(JNIEnv*, jclass) {
  float x = 0.0f;
  float y = 0.0f;
  return device.irPoint2(x, y) ? x : 0.0f;
}

HANDSET_EXPORT(jfloat, ir2y)(JNIEnv*, jclass) {
  float x = 0.0f;
  float y = 0.0f;
  return device.irPoint2(x, y) ? y : 0.0f;
}

HANDSET_EXPORT(jint, ir2s)(JNIEnv*, jclass) { return device.irDots.size2; }

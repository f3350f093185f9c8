// The 24 exports of one handset library, resolved by their exact names.
#ifndef TESTS_WINE_HARNESS_HANDSETEXPORTS_H
#define TESTS_WINE_HARNESS_HANDSETEXPORTS_H

#include <jni.h>

#include <string>

#include "JniLibrary.h"

using BooleanMethod = jboolean(JNICALL*)(JNIEnv*, jclass);
using FloatMethod = jfloat(JNICALL*)(JNIEnv*, jclass);
using IntMethod = jint(JNICALL*)(JNIEnv*, jclass);
using VibrateMethod = jboolean(JNICALL*)(JNIEnv*, jclass, jboolean);

constexpr int handsetButtonCount = 11;
extern const char* const handsetButtonNames[handsetButtonCount];

struct HandsetExports {
  HandsetExports(JniLibrary& library, const std::string& cls);

  // True when every one of the 24 exports was found.
  bool complete() const;

  BooleanMethod init;
  BooleanMethod connect;
  BooleanMethod disconnect;
  FloatMethod x;
  FloatMethod y;
  FloatMethod z;
  BooleanMethod buttons[handsetButtonCount];  // in the order of handsetButtonNames
  VibrateMethod vibrate;
  FloatMethod ir1x;
  FloatMethod ir1y;
  IntMethod ir1s;
  FloatMethod ir2x;
  FloatMethod ir2y;
  IntMethod ir2s;
};

#endif

// The native methods of the Java class Herdpoint, as herdbridge exports them. PointerExports.cpp
// defines them; tests that call them directly include this header, and tests that look them up
// in a loaded library take their pointer types from it (decltype), so that a change of signature
// fails the build rather than a test.
#ifndef POINTER_POINTEREXPORTS_H
#define POINTER_POINTEREXPORTS_H

#include <jni.h>

extern "C" {

JNIEXPORT jint JNICALL Java_Herdpoint_Init(JNIEnv* env, jclass herdpoint);
JNIEXPORT void JNICALL Java_Herdpoint_Quit(JNIEnv* env, jclass herdpoint);
JNIEXPORT jstring JNICALL Java_Herdpoint_DeviceName(JNIEnv* env, jclass herdpoint, jint index);
JNIEXPORT jboolean JNICALL Java_Herdpoint_PollEvent(JNIEnv* env, jclass herdpoint, jobject event);

}  // extern "C"

#endif  // POINTER_POINTEREXPORTS_H

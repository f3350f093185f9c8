// Shared pieces of the JNI glue of gesture.VirtualDevices: export names, conversions and
// the exceptions the control surface throws for arguments that name nothing.
#ifndef VIRTUAL_VIRTUALJNI_H
#define VIRTUAL_VIRTUALJNI_H

#include <jni.h>

#include <string>
#include <vector>

#define VIRTUAL_EXPORT(type, method, ...) \
  extern "C" JNIEXPORT type JNICALL Java_gesture_VirtualDevices_##method([[maybe_unused]] JNIEnv* env, jclass, ##__VA_ARGS__)

inline jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

void throwIllegalArgument(JNIEnv* env, const std::string& message);

// The Java string as UTF-8 (modified UTF-8, which is the same for ASCII); empty for null.
std::string fromJava(JNIEnv* env, jstring text);

jobjectArray toJavaStrings(JNIEnv* env, const std::vector<std::string>& texts);

#endif

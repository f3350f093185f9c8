// Shared pieces of the JNI glue of herd.input.testing and gesture.VirtualDevices: export names, conversions and
// the exceptions the control surface throws for arguments that name nothing.
#ifndef VIRTUAL_VIRTUALJNI_H
#define VIRTUAL_VIRTUALJNI_H

#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

#include "VirtualWorld.h"

// Each function is the native method of two classes: herd.input.testing.VirtualNatives (the
// module herd.input.testing) and gesture.VirtualDevices (the class-path control surface), the
// second name an alias of the first, so that both bind one body.
#define VIRTUAL_EXPORT(type, method, ...)                                                                  \
  extern "C" JNIEXPORT type JNICALL Java_gesture_VirtualDevices_##method(JNIEnv*, jclass, ##__VA_ARGS__) \
      __attribute__((alias("Java_herd_input_testing_VirtualNatives_" #method)));                            \
  extern "C" JNIEXPORT type JNICALL Java_herd_input_testing_VirtualNatives_##method(                        \
      [[maybe_unused]] JNIEnv* env, jclass, ##__VA_ARGS__)

// Held by every method of gesture.VirtualDevices for its whole call.
class WorldHold {
 public:
  WorldHold() : hold_(virtualWorldLock()) {}

 private:
  std::lock_guard<std::mutex> hold_;
};

inline jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

void throwIllegalArgument(JNIEnv* env, const std::string& message);

// The Java string as UTF-8 (modified UTF-8, which is the same for ASCII); empty for null.
std::string fromJava(JNIEnv* env, jstring text);

// The Java string as the ANSI code page holds it, as a Windows "A" function hands text out:
// Latin-1, the code page herdbridge reads where there is no Windows (every character below
// 256 is the byte of that number); a character the code page lacks becomes '?', as
// WideCharToMultiByte's default character. Empty for null.
std::string toAnsiCodePage(JNIEnv* env, jstring text);

jobjectArray toJavaStrings(JNIEnv* env, const std::vector<std::string>& texts);

#endif

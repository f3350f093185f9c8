// One handset library loaded with dlopen and reached through its JNI exports, as the JVM
// would reach it. The libraries never use the JNI environment, so none is passed.
#ifndef TESTS_KERNEL_GUEST_HANDSETLIBRARY_H
#define TESTS_KERNEL_GUEST_HANDSETLIBRARY_H

#include <jni.h>
#include <string>

class HandsetLibrary {
 public:
  HandsetLibrary(const std::string& path, const std::string& javaClass);
  ~HandsetLibrary();
  bool loaded() const { return init_ != nullptr; }

  bool init() { return init_(nullptr, nullptr) != JNI_FALSE; }
  bool disconnect() { return disconnect_(nullptr, nullptr) != JNI_FALSE; }
  float x() { return x_(nullptr, nullptr); }
  float y() { return y_(nullptr, nullptr); }
  float z() { return z_(nullptr, nullptr); }
  bool a() { return a_(nullptr, nullptr) != JNI_FALSE; }
  bool home() { return home_(nullptr, nullptr) != JNI_FALSE; }
  bool vibrate(bool on) { return vibrate_(nullptr, nullptr, on ? JNI_TRUE : JNI_FALSE) != JNI_FALSE; }
  float ir1x() { return ir1x_(nullptr, nullptr); }
  int ir1s() { return ir1s_(nullptr, nullptr); }

 private:
  void* handle_ = nullptr;
  jboolean (*init_)(JNIEnv*, jclass) = nullptr;
  jboolean (*disconnect_)(JNIEnv*, jclass) = nullptr;
  jfloat (*x_)(JNIEnv*, jclass) = nullptr;
  jfloat (*y_)(JNIEnv*, jclass) = nullptr;
  jfloat (*z_)(JNIEnv*, jclass) = nullptr;
  jboolean (*a_)(JNIEnv*, jclass) = nullptr;
  jboolean (*home_)(JNIEnv*, jclass) = nullptr;
  jboolean (*vibrate_)(JNIEnv*, jclass, jboolean) = nullptr;
  jfloat (*ir1x_)(JNIEnv*, jclass) = nullptr;
  jint (*ir1s_)(JNIEnv*, jclass) = nullptr;
};

#endif

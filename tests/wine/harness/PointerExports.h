// The four exports of herdbridge, resolved by their exact names.
#ifndef TESTS_WINE_HARNESS_POINTEREXPORTS_H
#define TESTS_WINE_HARNESS_POINTEREXPORTS_H

#include <jni.h>

#include "JniLibrary.h"

using InitMethod = jint(JNICALL*)(JNIEnv*, jclass);
using QuitMethod = void(JNICALL*)(JNIEnv*, jclass);
using DeviceNameMethod = jstring(JNICALL*)(JNIEnv*, jclass, jint);
using PollEventMethod = jboolean(JNICALL*)(JNIEnv*, jclass, jobject);

// The pointers lead into the loaded library's code, so they must not be called after
// library.unload(); each new load needs its own PointerExports. Check complete() first, since an
// export that was not found is null.
struct PointerExports {
  explicit PointerExports(JniLibrary& library);

  bool complete() const { return init && quit && deviceName && pollEvent; }

  InitMethod init;
  QuitMethod quit;
  DeviceNameMethod deviceName;
  PollEventMethod pollEvent;
};

#endif

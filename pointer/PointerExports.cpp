// The JNI surface of herdbridge: the native methods Init, Quit, DeviceName and PollEvent of
// the Java class Herdpoint. Of the JNI environment only GetObjectClass, GetFieldID,
// SetIntField and NewStringUTF are used, and nothing is cached between calls.
#include "PointerExports.h"

#include <jni.h>

#include "PointerApi.h"

extern "C" {

JNIEXPORT jint JNICALL Java_Herdpoint_Init(JNIEnv*, jclass) {
  return pointerInit();
}

JNIEXPORT void JNICALL Java_Herdpoint_Quit(JNIEnv*, jclass) {
  pointerQuit();
}

JNIEXPORT jstring JNICALL Java_Herdpoint_DeviceName(JNIEnv* env, jclass, jint index) {
  const char* name = pointerDeviceName(static_cast<int32_t>(index));
  if (name == nullptr) return nullptr;
  return env->NewStringUTF(name);
}

JNIEXPORT jboolean JNICALL Java_Herdpoint_PollEvent(JNIEnv* env, jclass, jobject event) {
  // GetObjectClass must not be given null; a null object is refused like one whose class
  // cannot be obtained.
  if (event == nullptr) return JNI_FALSE;
  jclass type = env->GetObjectClass(event);
  if (type == nullptr) return JNI_FALSE;

  // The six fields are looked up only when an event is waiting, and before it is taken: an
  // object without one of them gives false without an exception when nothing is queued, and
  // otherwise leaves the event queued, the failed lookup's NoSuchFieldError pending.
  PointerEvent waiting;
  if (!pointerPeekEvent(waiting)) return JNI_FALSE;
  const char* const names[] = {"type", "device", "item", "value", "minval", "maxval"};
  jfieldID ids[6];
  for (int i = 0; i < 6; ++i) {
    ids[i] = env->GetFieldID(type, names[i], "I");
    if (ids[i] == nullptr) return JNI_FALSE;
  }

  PointerEvent polled;
  if (!pointerPollEvent(polled)) return JNI_FALSE;
  const int32_t values[] = {polled.type,  polled.device, polled.item,
                            polled.value, polled.minval, polled.maxval};
  for (int i = 0; i < 6; ++i) env->SetIntField(event, ids[i], values[i]);
  return JNI_TRUE;
}

}  // extern "C"

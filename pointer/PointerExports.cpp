// The JNI surface of herdbridge: the native methods Init, Quit, DeviceName and PollEvent of
// the Java class Herdpoint. Of the JNI environment only GetObjectClass, GetFieldID,
// SetIntField and NewStringUTF are used, and nothing is cached between calls.
#include <jni.h>

#include "PointerApi.h"

extern "C" {

JNIEXPORT jint JNICALL Java_Herdpoint_Init(JNIEnv*, jobject) {
  return pointerInit();
}

JNIEXPORT void JNICALL Java_Herdpoint_Quit(JNIEnv*, jobject) {
  pointerQuit();
}

JNIEXPORT jstring JNICALL Java_Herdpoint_DeviceName(JNIEnv* env, jobject, jint index) {
  const char* name = pointerDeviceName(static_cast<int32_t>(index));
  if (name == nullptr) return nullptr;
  return env->NewStringUTF(name);
}

JNIEXPORT jboolean JNICALL Java_Herdpoint_PollEvent(JNIEnv* env, jobject, jobject event) {
  // GetObjectClass must not be given null; a null object is refused like one whose class
  // cannot be obtained.
  if (event == nullptr) return JNI_FALSE;
  jclass type = env->GetObjectClass(event);
  if (type == nullptr) return JNI_FALSE;

  PointerEvent polled;
  if (!pointerPollEvent(polled)) return JNI_FALSE;

  struct IntField {
    const char* name;
    int32_t value;
  };
  const IntField fields[] = {
      {"type", polled.type},     {"device", polled.device}, {"item", polled.item},
      {"value", polled.value},   {"minval", polled.minval}, {"maxval", polled.maxval},
  };
  for (const IntField& field : fields) {
    // A missing field leaves its NoSuchFieldError pending for Java to see.
    jfieldID id = env->GetFieldID(type, field.name, "I");
    if (id == nullptr) return JNI_FALSE;
    env->SetIntField(event, id, field.value);
  }
  return JNI_TRUE;
}

}  // extern "C"

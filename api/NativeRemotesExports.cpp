// The native methods of herd.input.NativeRemotes over the remotes' core.
#include <jni.h>

#include "RemoteCore.h"
#include "RemoteWatch.h"

#define REMOTES_EXPORT(type, method, ...) \
  extern "C" JNIEXPORT type JNICALL Java_herd_input_NativeRemotes_##method(JNIEnv* env, jclass, ##__VA_ARGS__)

REMOTES_EXPORT(jobjectArray, list) {
  HidDeviceInfo remotes[remoteListCapacity];
  std::int32_t count = remoteList(remotes, remoteListCapacity);
  jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) return nullptr;
  jobjectArray paths = env->NewObjectArray(count, stringClass, nullptr);
  for (std::int32_t i = 0; paths != nullptr && i < count; ++i) {
    jstring path = env->NewStringUTF(remotes[i].path);
    if (path == nullptr) return nullptr;
    env->SetObjectArrayElement(paths, i, path);
    env->DeleteLocalRef(path);
  }
  return paths;
}

REMOTES_EXPORT(jlong, open, jstring path) {
  if (path == nullptr) return 0;
  const char* chars = env->GetStringUTFChars(path, nullptr);
  if (chars == nullptr) return 0;
  jlong handle = remoteOpen(chars);
  env->ReleaseStringUTFChars(path, chars);
  return handle;
}

// A buffer that is not direct, or too small for the record, reads nothing into it.
REMOTES_EXPORT(jint, read, jlong handle, jobject record, jlong timeoutNanos) {
  void* address = record != nullptr ? env->GetDirectBufferAddress(record) : nullptr;
  if (address == nullptr || env->GetDirectBufferCapacity(record) < static_cast<jlong>(sizeof(RemoteRecord))) {
    return remoteReadGone;
  }
  RemoteRecord state;
  std::int32_t result = remoteRead(handle, state, timeoutNanos);
  if (result == remoteReadState) *static_cast<RemoteRecord*>(address) = state;
  return result;
}

REMOTES_EXPORT(jboolean, setLeds, jlong handle, jint leds) {
  (void)env;
  return remoteSetLeds(handle, static_cast<std::uint32_t>(leds)) ? JNI_TRUE : JNI_FALSE;
}

REMOTES_EXPORT(jboolean, setRumble, jlong handle, jboolean on) {
  (void)env;
  return remoteSetRumble(handle, on != JNI_FALSE) ? JNI_TRUE : JNI_FALSE;
}

REMOTES_EXPORT(void, close, jlong handle) {
  (void)env;
  remoteClose(handle);
}

REMOTES_EXPORT(void, release, jlong handle) {
  (void)env;
  remoteRelease(handle);
}

REMOTES_EXPORT(jlong, watchStart) {
  (void)env;
  return remoteWatchStart();
}

REMOTES_EXPORT(jint, watch, jlong watcher, jlong timeoutNanos) {
  (void)env;
  return remoteWatch(watcher, timeoutNanos);
}

REMOTES_EXPORT(void, watchStop, jlong watcher) {
  (void)env;
  remoteWatchStop(watcher);
}

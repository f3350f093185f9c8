// The native methods of herd.input.NativeRemotes over the remotes' core.
#include <jni.h>

#include "RemoteCore.h"
#include "RemoteMailbox.h"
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

// Opens the remote and starts its reading thread, named threadName.
REMOTES_EXPORT(jlong, open, jstring path, jstring threadName) {
  if (path == nullptr || threadName == nullptr) return 0;
  const char* chars = env->GetStringUTFChars(path, nullptr);
  if (chars == nullptr) return 0;
  jlong handle = remoteOpen(chars);
  env->ReleaseStringUTFChars(path, chars);
  if (handle == 0) return 0;
  const char* name = env->GetStringUTFChars(threadName, nullptr);
  bool reading = name != nullptr && remoteStartReading(handle, name);
  if (name != nullptr) env->ReleaseStringUTFChars(threadName, name);
  if (!reading) {
    remoteRelease(handle);
    return 0;
  }
  return handle;
}

namespace {

// The records a direct buffer holds; 0 for none or a buffer that is not direct.
std::int32_t recordsIn(JNIEnv* env, jobject buffer, RemoteRecord*& records) {
  records = nullptr;
  if (buffer == nullptr) return 0;
  void* address = env->GetDirectBufferAddress(buffer);
  jlong capacity = env->GetDirectBufferCapacity(buffer);
  if (address == nullptr || capacity < static_cast<jlong>(sizeof(RemoteRecord))) return 0;
  records = static_cast<RemoteRecord*>(address);
  jlong count = capacity / static_cast<jlong>(sizeof(RemoteRecord));
  return count > remoteMailboxCapacity ? remoteMailboxCapacity : static_cast<std::int32_t>(count);
}

}  // namespace

// A buffer that is not direct, or too small for a record, gets nothing.
REMOTES_EXPORT(jint, latest, jlong handle, jobject record, jlong knownSequence, jlong timeoutNanos) {
  RemoteRecord* into = nullptr;
  if (recordsIn(env, record, into) == 0) return remoteReadGone;
  return remoteLatest(handle, knownSequence, *into, timeoutNanos);
}

REMOTES_EXPORT(jint, take, jlong handle, jobject batch, jlong afterSequence, jlong timeoutNanos) {
  RemoteRecord* into = nullptr;
  std::int32_t capacity = recordsIn(env, batch, into);
  std::int64_t missed = 0;
  return remoteTake(handle, afterSequence, into, capacity, timeoutNanos, missed);
}

// The mailbox's two words as a direct buffer; null for a stale handle.
REMOTES_EXPORT(jobject, words, jlong handle) {
  RemoteMailboxWords* words = remoteMailboxWords(handle);
  return words != nullptr ? env->NewDirectByteBuffer(words, sizeof(RemoteMailboxWords)) : nullptr;
}

REMOTES_EXPORT(void, wake, jlong handle) {
  (void)env;
  remoteWakeTakers(handle);
}

// The reading thread sends these between two read slices; the caller does not wait for it.
REMOTES_EXPORT(jboolean, setLeds, jlong handle, jint leds) {
  (void)env;
  return remoteWishLeds(handle, static_cast<std::uint32_t>(leds)) ? JNI_TRUE : JNI_FALSE;
}

REMOTES_EXPORT(jboolean, setRumble, jlong handle, jboolean on) {
  (void)env;
  return remoteWishRumble(handle, on != JNI_FALSE) ? JNI_TRUE : JNI_FALSE;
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

REMOTES_EXPORT(void, watchWake, jlong watcher) {
  (void)env;
  remoteWatchWake(watcher);
}

REMOTES_EXPORT(void, watchStop, jlong watcher) {
  (void)env;
  remoteWatchStop(watcher);
}

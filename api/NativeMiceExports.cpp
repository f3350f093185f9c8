// The native methods of herd.input.NativeMice: the API's mouse session over MiceHub.
#include <jni.h>

#include "MiceHub.h"

#define MICE_EXPORT(type, method, ...) \
  extern "C" JNIEXPORT type JNICALL Java_herd_input_NativeMice_##method(JNIEnv* env, jclass, ##__VA_ARGS__)

namespace {

jstring text(JNIEnv* env, const char* value) { return value != nullptr ? env->NewStringUTF(value) : nullptr; }

}  // namespace

MICE_EXPORT(jboolean, start) {
  (void)env;
  return startMice() ? JNI_TRUE : JNI_FALSE;
}

MICE_EXPORT(jint, collect, jobject buffer, jlong timeoutNanos) {
  void* address = buffer != nullptr ? env->GetDirectBufferAddress(buffer) : nullptr;
  jlong capacity = buffer != nullptr ? env->GetDirectBufferCapacity(buffer) : -1;
  if (address == nullptr || capacity < 0) return -1;
  uint32_t bytes = capacity > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(capacity);
  return collectMice(static_cast<uint8_t*>(address), bytes, timeoutNanos);
}

MICE_EXPORT(void, wake) {
  (void)env;
  wakeMice();
}

MICE_EXPORT(void, stop) {
  (void)env;
  stopMice();
}

// A direct view of the waiting count, which Java reads without a call.
MICE_EXPORT(jobject, waiting) {
  return env->NewDirectByteBuffer(const_cast<int32_t*>(miceWaitingCount()), sizeof(int32_t));
}

// A direct view of whether the session's thread finds input streaming.
MICE_EXPORT(jobject, streaming) {
  return env->NewDirectByteBuffer(const_cast<int32_t*>(miceStreaming()), sizeof(int32_t));
}

MICE_EXPORT(jstring, name, jint id) { return text(env, mouseName(id)); }

MICE_EXPORT(jstring, path, jint id) { return text(env, mousePath(id)); }

MICE_EXPORT(jstring, serial, jint id) { return text(env, mouseSerial(id)); }

// peer_jvm_reader: the natives of JvmReaderRows, the floor of a Java mouse library. The event
// device opened by name, and one read() of it a call into a direct buffer, which Java parses:
// the least a JVM can do to get a mouse's events.
#include <cerrno>
#include <jni.h>
#include <linux/input.h>
#include <unistd.h>

#include "EvdevNodes.h"

extern "C" {

// The helper's mouse, opened without blocking; -1 when it is not there.
JNIEXPORT jint JNICALL Java_JvmReaderRows_openMouse(JNIEnv* env, jclass, jstring name) {
  const char* chars = env->GetStringUTFChars(name, nullptr);
  if (chars == nullptr) return -1;
  int fd = openEventNodeByName(chars);
  env->ReleaseStringUTFChars(name, chars);
  return fd;
}

JNIEXPORT jint JNICALL Java_JvmReaderRows_eventBytes(JNIEnv*, jclass) { return static_cast<jint>(sizeof(input_event)); }

// One read() into the direct buffer: the bytes read, 0 when nothing is waiting, -1 for an error.
JNIEXPORT jint JNICALL Java_JvmReaderRows_read(JNIEnv* env, jclass, jint fd, jobject buffer) {
  void* bytes = env->GetDirectBufferAddress(buffer);
  jlong capacity = env->GetDirectBufferCapacity(buffer);
  if (bytes == nullptr || capacity <= 0) return -1;
  ssize_t got = ::read(fd, bytes, static_cast<size_t>(capacity));
  if (got < 0) return errno == EAGAIN ? 0 : -1;
  return static_cast<jint>(got);
}

}  // extern "C"

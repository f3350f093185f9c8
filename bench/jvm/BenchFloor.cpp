// herd_bench_floor: the floors of the JVM benchmarks, loaded into the same JVM as the libraries
// under test. Empty natives of the handset getters' signatures; the JNI work that PollEvent
// must do for one event and nothing else; and a switch that stops the simulators of the
// virtual-devices flavour (which this library shares) from logging every call.
#include <jni.h>

#include "QuietSimulators.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_BenchFloor_emptyBoolean(JNIEnv*, jclass) { return JNI_FALSE; }

JNIEXPORT jfloat JNICALL Java_BenchFloor_emptyFloat(JNIEnv*, jclass) { return 0.0f; }

JNIEXPORT jint JNICALL Java_BenchFloor_emptyInt(JNIEnv*, jclass) { return 0; }

JNIEXPORT jboolean JNICALL Java_BenchFloor_fillEvent(JNIEnv* env, jclass, jobject event) {
  static const char* const names[] = {"type", "device", "item", "value", "minval", "maxval"};
  jclass type = env->GetObjectClass(event);
  jint value = 0;
  for (const char* name : names) env->SetIntField(event, env->GetFieldID(type, name, "I"), value++);
  return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_BenchFloor_quietSimulators(JNIEnv*, jclass) {
  quietHidSimulator();
  quietRawInputSimulator();
}

}  // extern "C"

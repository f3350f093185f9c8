/*
 * Rebuilds the shared simulated bus with one remote for each benchmark, and calls the library's
 * JNI exports directly as plain functions, with null environment and class.
 */
#include "SimulatedRemote.h"

#include <jni.h>

extern "C" jboolean Java_gesture_Handset_init(JNIEnv*, jclass);
extern "C" jboolean Java_gesture_Handset_disconnect(JNIEnv*, jclass);

SimWiimote& freshRemote() {
  SimHidBus& bus = SimHidBus::instance();
  bus.reset();
  bus.recordCallLog(false);
  SimWiimote& remote = bus.addRemote();
  remote.setDot(0, 512, 384, 3);
  return remote;
}

bool initHandset() { return Java_gesture_Handset_init(nullptr, nullptr) == JNI_TRUE; }

void disconnectHandset() { Java_gesture_Handset_disconnect(nullptr, nullptr); }

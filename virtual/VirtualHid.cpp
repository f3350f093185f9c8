// gesture.VirtualDevices, the Wii Remote half: the simulated HID bus that the virtual
// handset libraries in this directory reach through their platform operations.
#include <cstdint>
#include <string>
#include <vector>

#include "SimHidBus.h"
#include "VirtualHid.h"
#include "VirtualJni.h"
#include "VirtualWorld.h"

namespace {

// The remotes plugged in since the last reset, by the number Java knows them by.
std::vector<SimWiimote*> remotes;

bool callNamed(JNIEnv* env, jstring name, SimCall& call) {
  std::string wanted = fromJava(env, name);
  for (int i = 0; i < static_cast<int>(SimCall::Count); ++i) {
    if (wanted == simCallName(static_cast<SimCall>(i))) {
      call = static_cast<SimCall>(i);
      return true;
    }
  }
  throwIllegalArgument(env, "no HID platform call named " + wanted);
  return false;
}

std::uint8_t byteOf(jint value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

SimWiimote* remoteNumbered(JNIEnv* env, jint number) {
  if (number < 0 || static_cast<std::size_t>(number) >= remotes.size()) {
    throwIllegalArgument(env, "no virtual remote " + std::to_string(number));
    return nullptr;
  }
  return remotes[static_cast<std::size_t>(number)];
}

void resetVirtualHid() {
  remotes.clear();
  SimHidBus::instance().reset();
}

VIRTUAL_EXPORT(jint, addRemote, jboolean withExtension) {
  WorldHold hold;
  SimWiimote& remote = SimHidBus::instance().addRemote();
  if (withExtension) remote.plugExtension();
  remotes.push_back(&remote);
  return static_cast<jint>(remotes.size() - 1);
}

VIRTUAL_EXPORT(void, addHidDevice, jint vendorId, jint productId) {
  WorldHold hold;
  SimHidBus::instance().addDevice(static_cast<std::uint16_t>(vendorId), static_cast<std::uint16_t>(productId));
}

VIRTUAL_EXPORT(void, unplugRemote, jint number) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) SimHidBus::instance().unplug(*remote);
}

VIRTUAL_EXPORT(void, setButtons, jint number, jint buttons) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) remote->setButtons(static_cast<std::uint16_t>(buttons));
}

VIRTUAL_EXPORT(void, setAcceleration, jint number, jint x, jint y, jint z) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) remote->setAccel(byteOf(x), byteOf(y), byteOf(z));
}

VIRTUAL_EXPORT(void, setCalibration, jint number, jint zeroX, jint zeroY, jint zeroZ, jint oneGX, jint oneGY,
               jint oneGZ) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  if (remote == nullptr) return;
  const std::uint8_t zero[3] = {byteOf(zeroX), byteOf(zeroY), byteOf(zeroZ)};
  const std::uint8_t oneG[3] = {byteOf(oneGX), byteOf(oneGY), byteOf(oneGZ)};
  remote->setCalibration(zero, oneG);
}

VIRTUAL_EXPORT(void, setDot, jint number, jint index, jint x, jint y, jint size) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) {
    remote->setDot(index, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), byteOf(size));
  }
}

VIRTUAL_EXPORT(void, hideDot, jint number, jint index) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) remote->hideDot(index);
}

VIRTUAL_EXPORT(void, plugExtension, jint number) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) remote->plugExtension();
}

VIRTUAL_EXPORT(void, unplugExtension, jint number) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) remote->unplugExtension();
}

VIRTUAL_EXPORT(void, setSilent, jint number, jboolean silent) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) remote->setSilent(silent != 0);
}

VIRTUAL_EXPORT(jboolean, rumbling, jint number) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  return toJava(remote != nullptr && remote->rumble());
}

VIRTUAL_EXPORT(jint, dataReportId, jint number) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  return remote != nullptr ? remote->dataReportId() : 0;
}

VIRTUAL_EXPORT(jboolean, streaming, jint number) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  return toJava(remote != nullptr && remote->continuous() && remote->streaming());
}

VIRTUAL_EXPORT(jboolean, cameraReady, jint number) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  return toJava(remote != nullptr && remote->cameraReady());
}

VIRTUAL_EXPORT(jint, sentReportCount) {
  WorldHold hold;
  return static_cast<jint>(SimHidBus::instance().sentReports().size());
}

VIRTUAL_EXPORT(jbyteArray, sentReport, jint index) {
  WorldHold hold;
  const std::vector<SimBytes>& sent = SimHidBus::instance().sentReports();
  if (index < 0 || static_cast<std::size_t>(index) >= sent.size()) {
    throwIllegalArgument(env, "no sent report " + std::to_string(index));
    return nullptr;
  }
  const SimBytes& report = sent[static_cast<std::size_t>(index)];
  jbyteArray bytes = env->NewByteArray(static_cast<jsize>(report.size()));
  if (bytes != nullptr) {
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(report.size()),
                            reinterpret_cast<const jbyte*>(report.data()));
  }
  return bytes;
}

VIRTUAL_EXPORT(void, clearSentReports) {
  WorldHold hold;
  SimHidBus::instance().clearSentReports();
}

VIRTUAL_EXPORT(void, failHidCall, jstring name, jint nth) {
  WorldHold hold;
  SimCall call;
  if (nth < 1) {
    throwIllegalArgument(env, "calls are counted from 1");
  } else if (callNamed(env, name, call)) {
    SimHidBus::instance().failCall(call, static_cast<unsigned>(nth));
  }
}

VIRTUAL_EXPORT(void, failEveryHidCall, jstring name, jboolean fail) {
  WorldHold hold;
  SimCall call;
  if (callNamed(env, name, call)) SimHidBus::instance().failEveryCall(call, fail != 0);
}

VIRTUAL_EXPORT(jint, hidCalls, jstring name) {
  WorldHold hold;
  SimCall call;
  return callNamed(env, name, call) ? static_cast<jint>(SimHidBus::instance().calls(call)) : 0;
}

VIRTUAL_EXPORT(void, holdHidInput, jboolean held) {
  WorldHold hold;
  SimHidBus::instance().holdInput(held != 0);
}

VIRTUAL_EXPORT(jlong, hidClockMs) {
  WorldHold hold;
  return static_cast<jlong>(SimHidBus::instance().nowMs());
}

VIRTUAL_EXPORT(jint, openHidResources) {
  WorldHold hold;
  SimResources open = SimHidBus::instance().outstanding();
  return open.devices + open.events + open.lists + open.buffers;
}

VIRTUAL_EXPORT(jobjectArray, hidMisuse) {
  WorldHold hold;
  return toJavaStrings(env, SimHidBus::instance().misuse());
}

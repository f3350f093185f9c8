// gesture.VirtualDevices, the extension controllers: a Nunchuk, a Classic Controller (Pro)
// or a MotionPlus plugged into a virtual remote and their inputs, and its battery.
#include <algorithm>
#include <cstdint>
#include <string>

#include "VirtualHid.h"
#include "VirtualJni.h"

namespace {

// gesture.VirtualDevices.EXTENSION_*.
constexpr jint kindNunchuk = 0;
constexpr jint kindClassic = 1;
constexpr jint kindClassicPro = 2;

std::uint8_t clamped(jint value, int limit) { return static_cast<std::uint8_t>(std::clamp<jint>(value, 0, limit)); }

std::uint16_t clamped16(jint value, int limit) {
  return static_cast<std::uint16_t>(std::clamp<jint>(value, 0, limit));
}

}  // namespace

VIRTUAL_EXPORT(void, plugExtensionKind, jint number, jint kind) {
  WorldHold hold;
  if (kind != kindNunchuk && kind != kindClassic && kind != kindClassicPro) {
    throwIllegalArgument(env, "no extension kind " + std::to_string(kind));
    return;
  }
  SimWiimote* remote = remoteNumbered(env, number);
  if (remote == nullptr) return;
  remote->plugExtension(kind == kindNunchuk  ? SimExtensionKind::Nunchuk
                        : kind == kindClassic ? SimExtensionKind::Classic
                                              : SimExtensionKind::ClassicPro);
}

VIRTUAL_EXPORT(void, setNunchuk, jint number, jint stickX, jint stickY, jint accelX, jint accelY, jint accelZ,
               jint buttons) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  if (remote == nullptr) return;
  remote->setNunchukStick(clamped(stickX, 0xFF), clamped(stickY, 0xFF));
  remote->setNunchukAccel(clamped16(accelX, 0x3FF), clamped16(accelY, 0x3FF), clamped16(accelZ, 0x3FF));
  remote->setNunchukButtons(static_cast<std::uint8_t>(buttons & 0xFF));
}

VIRTUAL_EXPORT(void, setClassic, jint number, jint leftX, jint leftY, jint rightX, jint rightY, jint leftTrigger,
               jint rightTrigger, jint buttons) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  if (remote == nullptr) return;
  remote->setClassicSticks(clamped(leftX, 0x3F), clamped(leftY, 0x3F), clamped(rightX, 0x1F), clamped(rightY, 0x1F));
  remote->setClassicTriggers(clamped(leftTrigger, 0x1F), clamped(rightTrigger, 0x1F));
  remote->setClassicButtons(static_cast<std::uint16_t>(buttons & 0xFFFF));
}

VIRTUAL_EXPORT(void, plugMotionPlus, jint number) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) remote->plugMotionPlus();
}

VIRTUAL_EXPORT(void, unplugMotionPlus, jint number) {
  WorldHold hold;
  if (SimWiimote* remote = remoteNumbered(env, number)) remote->unplugMotionPlus();
}

VIRTUAL_EXPORT(void, setMotionPlus, jint number, jint yaw, jint roll, jint pitch, jboolean slowYaw, jboolean slowRoll,
               jboolean slowPitch) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  if (remote == nullptr) return;
  remote->setMotionPlusRates(clamped16(yaw, WiiMotionPlusRateMax), clamped16(roll, WiiMotionPlusRateMax),
                             clamped16(pitch, WiiMotionPlusRateMax));
  remote->setMotionPlusSlow(slowYaw != 0, slowRoll != 0, slowPitch != 0);
}

VIRTUAL_EXPORT(jboolean, motionPlusActive, jint number) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  return toJava(remote != nullptr && remote->motionPlusActive());
}

VIRTUAL_EXPORT(void, setBattery, jint number, jint level, jboolean low) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  if (remote == nullptr) return;
  remote->setBatteryLevel(clamped(level, 0xFF));
  remote->setBatteryLow(low != 0);
}

VIRTUAL_EXPORT(jbyteArray, dataReport, jint number, jint reportId) {
  WorldHold hold;
  SimWiimote* remote = remoteNumbered(env, number);
  if (remote == nullptr) return nullptr;
  WiiReport report = remote->dataReportNow(static_cast<std::uint8_t>(reportId & 0xFF));
  jsize length = static_cast<jsize>(wiiInputLength(report[0]));
  jbyteArray bytes = env->NewByteArray(length);
  if (bytes != nullptr) env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(report.data()));
  return bytes;
}

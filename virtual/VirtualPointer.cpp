// gesture.VirtualDevices, the mouse half: the simulated Raw Input world that the virtual
// herdbridge in this directory reaches through its loader and platform functions.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SimRawInput.h"
#include "VirtualJni.h"
#include "VirtualWorld.h"

namespace {

struct VirtualMouse {
  HANDLE handle;
};

// The mice and other raw-input devices added since the last reset, in the order added.
std::vector<VirtualMouse> mice;
int devicesAdded = 0;

HANDLE mouseNumbered(JNIEnv* env, jint number) {
  if (number < 0 || static_cast<std::size_t>(number) >= mice.size()) {
    throwIllegalArgument(env, "no virtual mouse " + std::to_string(number));
    return nullptr;
  }
  return mice[static_cast<std::size_t>(number)].handle;
}

// A device name in the form Windows gives HID devices, and the registry key the driver
// derives from it (the '#'s before the class GUID turned into backslashes).
struct DeviceIdentity {
  std::string name;
  std::string keyPath;
};

DeviceIdentity nextIdentity(unsigned productId) {
  char instance[64];
  std::snprintf(instance, sizeof instance, "HID#VID_1D57&PID_%04X#7&2A8C5E&0&%04X", productId,
                static_cast<unsigned>(devicesAdded));
  ++devicesAdded;
  std::string path(instance);
  std::string key = "System\\CurrentControlSet\\Enum\\";
  for (char c : path) key += c == '#' ? '\\' : c;
  return DeviceIdentity{"\\\\?\\" + path + "#{378de44c-56ef-11d1-bc8c-00a0c91e6bf6}", key + "\\"};
}

HANDLE addDescribed(JNIEnv* env, DWORD type, unsigned productId, jstring description) {
  DeviceIdentity identity = nextIdentity(productId);
  HANDLE handle = rawsim::addDevice(type, identity.name);
  if (description != nullptr) rawsim::setDeviceDescription(identity.keyPath, fromJava(env, description));
  return handle;
}

}  // namespace

void resetVirtualPointer() {
  mice.clear();
  devicesAdded = 0;
  rawsim::reset();
}

VIRTUAL_EXPORT(jint, addMouse, jstring description) {
  mice.push_back(VirtualMouse{addDescribed(env, RIM_TYPEMOUSE, 0xC000 + static_cast<unsigned>(mice.size()),
                                           description)});
  return static_cast<jint>(mice.size() - 1);
}

VIRTUAL_EXPORT(void, addKeyboard, jstring description) { addDescribed(env, RIM_TYPEKEYBOARD, 0xB000, description); }

VIRTUAL_EXPORT(void, addRemoteDesktopMouse) {
  rawsim::addDevice(RIM_TYPEMOUSE, "\\??\\Root#RDP_MOU#0000#{378de44c-56ef-11d1-bc8c-00a0c91e6bf6}");
}

VIRTUAL_EXPORT(void, unplugMouse, jint number) {
  if (HANDLE handle = mouseNumbered(env, number)) rawsim::unplug(handle);
}

VIRTUAL_EXPORT(void, postMouse, jint number, jint flags, jint buttonFlags, jint buttonData, jint lastX,
               jint lastY) {
  HANDLE handle = mouseNumbered(env, number);
  if (handle == nullptr) return;
  RAWMOUSE mouse = {};
  mouse.usFlags = static_cast<USHORT>(flags);
  mouse.usButtonFlags = static_cast<USHORT>(buttonFlags);
  mouse.usButtonData = static_cast<USHORT>(buttonData);
  mouse.lLastX = lastX;
  mouse.lLastY = lastY;
  rawsim::postMouse(handle, mouse);
}

VIRTUAL_EXPORT(void, failRawInputCall, jstring function, jint skip, jint times) {
  rawsim::failCalls(fromJava(env, function), skip, times);
}

VIRTUAL_EXPORT(void, setRawInputLibraryMissing, jstring fileName) {
  rawsim::setLibraryMissing(fromJava(env, fileName));
}

VIRTUAL_EXPORT(void, setRawInputFunctionMissing, jstring function) {
  rawsim::setFunctionMissing(fromJava(env, function));
}

VIRTUAL_EXPORT(jint, rawInputCalls, jstring function) { return rawsim::callCount(fromJava(env, function)); }

VIRTUAL_EXPORT(jstring, rawInputLeftovers) { return env->NewStringUTF(rawsim::leftovers().c_str()); }

VIRTUAL_EXPORT(jobjectArray, rawInputProblems) { return toJavaStrings(env, rawsim::problems()); }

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
  bool unplugged;
};

// The mice and other raw-input devices added since the last reset, in the order added.
std::vector<VirtualMouse> mice;
int devicesAdded = 0;

VirtualMouse* mouseNumbered(JNIEnv* env, jint number) {
  if (number < 0 || static_cast<std::size_t>(number) >= mice.size()) {
    throwIllegalArgument(env, "no virtual mouse " + std::to_string(number));
    return nullptr;
  }
  return &mice[static_cast<std::size_t>(number)];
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
  if (description != nullptr) rawsim::setDeviceDescription(identity.keyPath, toAnsiCodePage(env, description));
  return handle;
}

}  // namespace

void resetVirtualPointer() {
  mice.clear();
  devicesAdded = 0;
  rawsim::reset();
}

VIRTUAL_EXPORT(jint, addMouse, jstring description) {
  WorldHold hold;
  mice.push_back(VirtualMouse{
      addDescribed(env, RIM_TYPEMOUSE, 0xC000 + static_cast<unsigned>(mice.size()), description), false});
  return static_cast<jint>(mice.size() - 1);
}

VIRTUAL_EXPORT(void, addKeyboard, jstring description) {
  WorldHold hold;
  addDescribed(env, RIM_TYPEKEYBOARD, 0xB000, description);
}

VIRTUAL_EXPORT(void, addRemoteDesktopMouse) {
  WorldHold hold;
  rawsim::addDevice(RIM_TYPEMOUSE, "\\??\\Root#RDP_MOU#0000#{378de44c-56ef-11d1-bc8c-00a0c91e6bf6}");
}

VIRTUAL_EXPORT(void, unplugMouse, jint number) {
  WorldHold hold;
  VirtualMouse* mouse = mouseNumbered(env, number);
  if (mouse == nullptr || mouse->unplugged) return;
  mouse->unplugged = true;
  rawsim::unplug(mouse->handle);
}

VIRTUAL_EXPORT(void, postMouse, jint number, jint flags, jint buttonFlags, jint buttonData, jint lastX,
               jint lastY) {
  WorldHold hold;
  VirtualMouse* source = mouseNumbered(env, number);
  // A mouse that is gone sends nothing; the system has no input of it to deliver.
  if (source == nullptr || source->unplugged) return;
  RAWMOUSE mouse = {};
  mouse.usFlags = static_cast<USHORT>(flags);
  mouse.usButtonFlags = static_cast<USHORT>(buttonFlags);
  mouse.usButtonData = static_cast<USHORT>(buttonData);
  mouse.lLastX = lastX;
  mouse.lLastY = lastY;
  rawsim::postMouse(source->handle, mouse);
}

VIRTUAL_EXPORT(void, failRawInputCall, jstring function, jint skip, jint times) {
  WorldHold hold;
  rawsim::failCalls(fromJava(env, function), skip, times);
}

VIRTUAL_EXPORT(void, setRawInputLibraryMissing, jstring fileName) {
  WorldHold hold;
  rawsim::setLibraryMissing(fromJava(env, fileName));
}

VIRTUAL_EXPORT(void, setRawInputFunctionMissing, jstring function) {
  WorldHold hold;
  rawsim::setFunctionMissing(fromJava(env, function));
}

VIRTUAL_EXPORT(jint, rawInputCalls, jstring function) {
  WorldHold hold;
  return rawsim::callCount(fromJava(env, function));
}

VIRTUAL_EXPORT(jstring, rawInputLeftovers) {
  WorldHold hold;
  return env->NewStringUTF(rawsim::leftovers().c_str());
}

VIRTUAL_EXPORT(jobjectArray, rawInputProblems) {
  WorldHold hold;
  return toJavaStrings(env, rawsim::problems());
}

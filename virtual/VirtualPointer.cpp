// gesture.VirtualDevices, the mouse half. A virtual mouse is in both simulated worlds at once,
// as a real one is seen by both systems' interfaces: the Raw Input world that the virtual
// herdbridge reaches through its loader and platform functions, and the evdev world whose
// nodes the virtual herdinput opens. What it sends goes to both, each in its own form.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SimEvdev.h"
#include "SimRawInput.h"
#include "VirtualJni.h"
#include "VirtualWorld.h"

namespace {

struct VirtualMouse {
  HANDLE handle;
  int node;  // its evdev node's number
  bool unplugged;
  unsigned held;  // the buttons held, bit n for button n
};

constexpr int buttonCount = 5;
constexpr uint16_t buttonCodes[buttonCount] = {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA};
constexpr int notch = 120;  // WHEEL_DELTA
// Absolute packets of Raw Input span 0 to 65535.
constexpr int absoluteMaximum = 65535;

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

int addToEvdev(const std::string& name, unsigned vendorId, unsigned productId, const std::string& path,
               const std::string& serial, bool granted) {
  evsim::DeviceSpec spec;
  spec.name = name;
  spec.phys = path;
  spec.uniq = serial;
  spec.id = input_id{BUS_USB, static_cast<uint16_t>(vendorId), static_cast<uint16_t>(productId), 0x0111};
  spec.absolute = true;
  spec.maximum = absoluteMaximum;
  spec.granted = granted;
  return evsim::add(spec);
}

input_event change(uint16_t type, uint16_t code, int32_t value) {
  input_event event = {};
  event.type = type;
  event.code = code;
  event.value = value;
  return event;
}

// A wheel delta as evdev's steps: whole notches, at least one.
int32_t wheelSteps(int delta) {
  int32_t steps = delta / notch;
  return steps != 0 ? steps : delta > 0 ? 1 : -1;
}

// A Raw Input packet as evdev frames: one, or two when a button goes down and up in it.
void postToEvdev(VirtualMouse& source, const RAWMOUSE& mouse) {
  std::vector<input_event> frame;
  std::vector<input_event> releases;
  if (mouse.usFlags & MOUSE_MOVE_ABSOLUTE) {
    frame.push_back(change(EV_ABS, ABS_X, mouse.lLastX));
    frame.push_back(change(EV_ABS, ABS_Y, mouse.lLastY));
  } else {
    if (mouse.lLastX != 0) frame.push_back(change(EV_REL, REL_X, mouse.lLastX));
    if (mouse.lLastY != 0) frame.push_back(change(EV_REL, REL_Y, mouse.lLastY));
  }
  for (int button = 0; button < buttonCount; ++button) {
    bool down = mouse.usButtonFlags & (1u << (2 * button));
    bool up = mouse.usButtonFlags & (1u << (2 * button + 1));
    if (down) frame.push_back(change(EV_KEY, buttonCodes[button], 1));
    if (up) (down ? releases : frame).push_back(change(EV_KEY, buttonCodes[button], 0));
    if (down) source.held |= 1u << button;
    if (up) source.held &= ~(1u << button);
  }
  int delta = static_cast<int16_t>(mouse.usButtonData);
  if ((mouse.usButtonFlags & RI_MOUSE_WHEEL) && delta != 0) {
    frame.push_back(change(EV_REL, REL_WHEEL, wheelSteps(delta)));
  }
  if ((mouse.usButtonFlags & RI_MOUSE_HWHEEL) && delta != 0) {
    frame.push_back(change(EV_REL, REL_HWHEEL, wheelSteps(delta)));
  }
  if (!frame.empty()) evsim::sendFrame(source.node, frame);
  if (!releases.empty()) evsim::sendFrame(source.node, releases);
}

void post(VirtualMouse& source, const RAWMOUSE& mouse) {
  rawsim::postMouse(source.handle, mouse);
  postToEvdev(source, mouse);
}

}  // namespace

void resetVirtualPointer() {
  mice.clear();
  devicesAdded = 0;
  rawsim::reset();
  evsim::reset();
}

VIRTUAL_EXPORT(jint, addMouse, jstring description) {
  WorldHold hold;
  unsigned product = 0xC000 + static_cast<unsigned>(mice.size());
  HANDLE handle = addDescribed(env, RIM_TYPEMOUSE, product, description);
  std::string path = "usb-0000:00:14.0-" + std::to_string(mice.size() + 1) + "/input0";
  int node = addToEvdev(fromJava(env, description), 0x1D57, product, path, "", true);
  mice.push_back(VirtualMouse{handle, node, false, 0});
  return static_cast<jint>(mice.size() - 1);
}

VIRTUAL_EXPORT(jint, plugMouse, jstring name, jint vendorId, jint productId, jstring path, jstring serial,
               jboolean readable) {
  WorldHold hold;
  HANDLE handle = addDescribed(env, RIM_TYPEMOUSE, static_cast<unsigned>(productId), name);
  int node = addToEvdev(fromJava(env, name), static_cast<unsigned>(vendorId), static_cast<unsigned>(productId),
                        fromJava(env, path), fromJava(env, serial), readable == JNI_TRUE);
  mice.push_back(VirtualMouse{handle, node, false, 0});
  return static_cast<jint>(mice.size() - 1);
}

VIRTUAL_EXPORT(void, grantMouseAccess, jint number) {
  WorldHold hold;
  VirtualMouse* mouse = mouseNumbered(env, number);
  if (mouse != nullptr) evsim::grant(mouse->node);
}

VIRTUAL_EXPORT(void, sendMousePacket, jint number, jint dx, jint dy, jint wheel, jint horizontalWheel, jint buttons) {
  WorldHold hold;
  VirtualMouse* source = mouseNumbered(env, number);
  if (source == nullptr || source->unplugged) return;
  RAWMOUSE mouse = {};
  mouse.lLastX = dx;
  mouse.lLastY = dy;
  std::vector<input_event> frame;
  if (dx != 0) frame.push_back(change(EV_REL, REL_X, dx));
  if (dy != 0) frame.push_back(change(EV_REL, REL_Y, dy));
  for (int button = 0; button < buttonCount; ++button) {
    unsigned bit = 1u << button;
    if ((static_cast<unsigned>(buttons) & bit) == (source->held & bit)) continue;
    bool down = static_cast<unsigned>(buttons) & bit;
    mouse.usButtonFlags |= static_cast<USHORT>(1u << (2 * button + (down ? 0 : 1)));
    frame.push_back(change(EV_KEY, buttonCodes[button], down ? 1 : 0));
  }
  source->held = static_cast<unsigned>(buttons);
  if (wheel != 0) frame.push_back(change(EV_REL, REL_WHEEL, wheel));
  if (horizontalWheel != 0) frame.push_back(change(EV_REL, REL_HWHEEL, horizontalWheel));
  // Raw Input carries one wheel delta per packet: a second wheel goes in a packet of its own.
  if (wheel != 0) {
    mouse.usButtonFlags |= RI_MOUSE_WHEEL;
    mouse.usButtonData = static_cast<USHORT>(wheel * notch);
  }
  rawsim::postMouse(source->handle, mouse);
  if (horizontalWheel != 0) {
    RAWMOUSE second = {};
    second.usButtonFlags = RI_MOUSE_HWHEEL;
    second.usButtonData = static_cast<USHORT>(horizontalWheel * notch);
    rawsim::postMouse(source->handle, second);
  }
  if (!frame.empty()) evsim::sendFrame(source->node, frame);
}

VIRTUAL_EXPORT(jstring, evdevLeftovers) {
  WorldHold hold;
  return env->NewStringUTF(evsim::leftovers().c_str());
}

VIRTUAL_EXPORT(jint, evdevOpenings) {
  WorldHold hold;
  return evsim::opened();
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
  evsim::unplug(mouse->node);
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
  post(*source, mouse);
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

// The simulated world's state and its control API.
#include "SimWorld.h"

#include <cctype>
#include <cstring>

namespace rawsim {

namespace {

// Keeps the one simulated world and offers the controls that set it up, feed it and inspect it.
// world() builds it on first use through freshWorld(), which therefore must not call world()
// itself, and reset() replaces its contents. Simulated API functions report to enter() and
// problem(), whose records the query functions read back. Device changes and posted packets become
// queued messages only once a mouse registration names an open window, so registration has to come
// first.
World freshWorld() {
  World fresh;
  fresh.libraries.push_back(SimLibrary{"user32.dll", newHandle<HMODULE>(), user32Functions()});
  fresh.libraries.push_back(
      SimLibrary{"advapi32.dll", newHandle<HMODULE>(), advapi32Functions()});
  fresh.libraries.push_back(
      SimLibrary{"kernel32.dll", newHandle<HMODULE>(), kernel32Functions()});
  return fresh;
}

}  // namespace

// Starts at 0x10010 and climbs by 0x10. reset() does not rewind it, so a handle kept from before a
// reset does not match a newer one.
uintptr_t nextHandleValue() {
  static uintptr_t next = 0x10000;
  next += 0x10;
  return next;
}

World& world() {
  static World* state = new World(freshWorld());  // lives to the end of the process
  return *state;
}

// Returns true when the caller must fail. Logging comes first, so calls that are made to fail are
// recorded too. With skip 1 and times 2, the first call passes, the second and third fail, and
// later ones pass.
bool enter(const char* function, const std::string& text, HANDLE handle, UINT command) {
  World& w = world();
  if (w.recordingCalls) w.calls.push_back(Call{function, text, handle, command});
  if (w.failures.empty()) return false;
  auto failure = w.failures.find(function);
  if (failure == w.failures.end()) return false;
  SimFailure& rule = failure->second;
  if (rule.skip > 0) {
    --rule.skip;
    return false;
  }
  if (rule.times == 0) return false;
  // A negative times is not counted down, so the failure lasts until the rule is replaced or the
  // world is reset.
  if (rule.times > 0) --rule.times;
  return true;
}

void problem(const std::string& description) { world().problems.push_back(description); }

std::string lowerCase(const std::string& text) {
  std::string lower = text;
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The pointer refers into windows, so look the window up again after anything that may create or
// destroy one.
SimWindow* findWindow(HWND handle) {
  for (SimWindow& window : world().windows) {
    if (window.handle == handle) return &window;
  }
  return nullptr;
}

// Assigns into the existing object: references from world() stay valid, but pointers to its
// elements do not. Failure rules, hooks and the call log go as well.
void reset() { world() = freshWorld(); }

namespace {

// WM_INPUT_DEVICE_CHANGE goes to the window registered with RIDEV_DEVNOTIFY for the device's
// kind; only mice are registered for here.
void notifyDeviceChange(DWORD type, WPARAM change, HANDLE device) {
  if (type != RIM_TYPEMOUSE) return;
  World& w = world();
  // The key is usage page, then usage; 1 and 2 stand for the generic desktop mouse.
  auto found = w.registrations.find({1, 2});
  if (found == w.registrations.end() || !(found->second.dwFlags & RIDEV_DEVNOTIFY)) return;
  HWND target = found->second.hwndTarget;
  if (target == nullptr || findWindow(target) == nullptr) return;
  w.queue.push_back(SimMessage{target, WM_INPUT_DEVICE_CHANGE, change, reinterpret_cast<LPARAM>(device)});
}

}  // namespace

// The device is listed before the arrival message is queued, so whoever handles the message can
// already query the handle.
HANDLE addDevice(DWORD type, const std::string& name) {
  HANDLE handle = newHandle<HANDLE>();
  world().devices.push_back(SimDevice{handle, type, name});
  notifyDeviceChange(type, GIDC_ARRIVAL, handle);
  return handle;
}

// Unplugs the device and adds it again with the same type and name under a new handle, which is
// returned; an unknown handle gives null. A registered window is sent a removal, then an arrival.
HANDLE reconnect(HANDLE device) {
  World& w = world();
  for (const SimDevice& present : w.devices) {
    if (present.handle != device) continue;
    // A copy is needed because unplug() erases the element that present refers to. For the same
    // reason the loop must not continue afterwards.
    SimDevice again = present;
    unplug(device);
    return addDevice(again.type, again.name);
  }
  return nullptr;
}

// Blocks are laid out when GetRawInputBuffer reads them, so the switch also affects packets
// already queued.
void setWow64Buffer(bool on) { world().wow64Buffer = on; }

HANDLE addMouse(const std::string& name) { return addDevice(RIM_TYPEMOUSE, name); }
HANDLE addKeyboard(const std::string& name) { return addDevice(RIM_TYPEKEYBOARD, name); }
HANDLE addHidDevice(const std::string& name) { return addDevice(RIM_TYPEHID, name); }

// Erases the device before queuing the removal, so queries on the handle fail by the time the
// message is read. Packets already queued from it remain, and an unknown handle does nothing.
void unplug(HANDLE device) {
  World& w = world();
  for (auto it = w.devices.begin(); it != w.devices.end(); ++it) {
    if (it->handle == device) {
      // Saved first, because the erase ends the element's life.
      DWORD type = it->type;
      w.devices.erase(it);
      w.unplugged.insert(device);
      notifyDeviceChange(type, GIDC_REMOVAL, device);
      return;
    }
  }
}

namespace {

const char otherClassName[] = "OtherPartyWindow";

// Must accept WM_NCCREATE with a nonzero answer, or CreateWindowExA would withdraw the window.
LRESULT CALLBACK otherWindowProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_NCCREATE ? 1 : 0; }

}  // namespace

// Goes through the simulated API, so its calls are logged and failure rules apply to it; a failed
// creation returns null.
HWND openOtherWindow() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = otherWindowProcedure;
  windowClass.hInstance = moduleInstance();
  windowClass.lpszClassName = otherClassName;
  ::RegisterClassExA(&windowClass);  // fails harmlessly for the second window
  HWND window = ::CreateWindowExA(0, otherClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, moduleInstance(), nullptr);
  // This mark makes GetRawInputBuffer pass over the window's raw input and leave it queued.
  if (SimWindow* created = findWindow(window)) created->otherThread = true;
  return window;
}

void closeOtherWindow(HWND window) {
  ::DestroyWindow(window);
  ::UnregisterClassA(otherClassName, moduleInstance());  // kept while another of its windows is open
}

// Runs once, in the next GetRawInputDeviceList call that asks for the count. Setting another
// action first replaces this one.
void afterDeviceListCounted(std::function<void()> action) { world().afterCount = std::move(action); }

namespace {

// Gives one spelling to equal paths: "Enum\HID\" becomes "enum\hid".
std::string registryKey(const std::string& path) {
  std::string key = lowerCase(path);
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

}  // namespace

// Creates the key if needed and overwrites an existing value. The bytes are stored as given, with
// no terminator added.
void setRegistryValue(const std::string& keyPath, const std::string& valueName,
                      const std::string& bytes) {
  world().registry[registryKey(keyPath)][lowerCase(valueName)] = bytes;
}

void setDeviceDescription(const std::string& keyPath, const std::string& text) {
  // The one-character string supplies the terminating null; appending the literal "\0" would add
  // nothing.
  setRegistryValue(keyPath, "DeviceDesc", text + std::string(1, '\0'));
}

// Builds header and body back to back, as GetRawInputData hands them out. type changes the header
// alone, so a packet can claim another kind while still carrying a mouse body.
std::vector<unsigned char> mousePacket(HANDLE device, const RAWMOUSE& mouse, DWORD type) {
  RAWINPUTHEADER header = {};
  header.dwType = type;
  header.dwSize = sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE);
  header.hDevice = device;
  header.wParam = RIM_INPUT;
  std::vector<unsigned char> bytes(sizeof header + sizeof mouse);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &mouse, sizeof mouse);
  return bytes;
}

// Drops the packet silently when no mouse registration names an open window. Otherwise it is
// stored under a new handle that the message carries as lParam; copiedBytes sets the length
// GetRawInputData will claim.
void postPacket(const std::vector<unsigned char>& bytes, std::optional<UINT> copiedBytes) {
  HWND target = registeredTarget();
  if (target == nullptr || findWindow(target) == nullptr) return;
  World& w = world();
  HRAWINPUT handle = newHandle<HRAWINPUT>();
  w.packets[handle] = SimPacket{bytes, copiedBytes};
  w.queue.push_back(SimMessage{target, WM_INPUT, RIM_INPUT, reinterpret_cast<LPARAM>(handle)});
}

void postMouse(HANDLE device, const RAWMOUSE& mouse) { postPacket(mousePacket(device, mouse)); }

// Zero usFlags means relative movement, so the two values are offsets.
RAWMOUSE relativeMotion(LONG x, LONG y) {
  RAWMOUSE mouse = {};
  mouse.lLastX = x;
  mouse.lLastY = y;
  return mouse;
}

// The absolute flag is always set; flags adds others, such as MOUSE_VIRTUAL_DESKTOP.
RAWMOUSE absolutePosition(LONG x, LONG y, USHORT flags) {
  RAWMOUSE mouse = {};
  mouse.usFlags = static_cast<USHORT>(MOUSE_MOVE_ABSOLUTE | flags);
  mouse.lLastX = x;
  mouse.lLastY = y;
  return mouse;
}

// Carries no movement. buttonData matters for wheel flags, where it holds the wheel delta.
RAWMOUSE buttons(USHORT buttonFlags, USHORT buttonData) {
  RAWMOUSE mouse = {};
  mouse.usButtonFlags = buttonFlags;
  mouse.usButtonData = buttonData;
  return mouse;
}

// Adds a library that already counts one reference, as if the process had loaded it. The name is
// stored in lower case because the lookups lower just their argument.
void loadModule(const std::string& fileName, const std::map<std::string, FARPROC>& exports) {
  SimLibrary module{lowerCase(fileName), newHandle<HMODULE>(), exports};
  module.references = 1;
  world().libraries.push_back(module);
}

void setLibraryMissing(const std::string& fileName) {
  for (SimLibrary& library : world().libraries) {
    if (library.fileName == lowerCase(fileName)) library.missing = true;
  }
}

void setFunctionMissing(const std::string& function) { world().missingFunctions.insert(function); }

// Replaces an earlier rule for the same function, with its remaining counts; enter() uses the
// numbers up.
void failCalls(const std::string& function, int skip, int times) {
  world().failures[function] = SimFailure{skip, times};
}

int windowCount() { return static_cast<int>(world().windows.size()); }
int windowClassCount() { return static_cast<int>(world().classes.size()); }
int criticalSectionCount() { return static_cast<int>(world().criticalSections.size()); }

// Adds up the holds of all sections, so one section held twice and another once give 3.
int criticalSectionHolds() {
  int holds = 0;
  for (const auto& section : world().criticalSections) holds += section.second;
  return holds;
}

int rawInputRegistrationCount() { return static_cast<int>(world().registrations.size()); }
int openKeyCount() { return static_cast<int>(world().openKeys.size()); }
int pendingMessageCount() { return static_cast<int>(world().queue.size()); }

// An unknown library gives 0, the same as a known one without references.
int libraryReferences(const std::string& fileName) {
  for (const SimLibrary& library : world().libraries) {
    if (library.fileName == lowerCase(fileName)) return library.references;
  }
  return 0;
}

// An empty result means nothing listed here is still held; one window and two open keys give "1
// window(s); 2 open key(s); ". Devices, packets and library references are not covered.
std::string leftovers() {
  std::string held;
  auto add = [&held](int count, const char* what) {
    if (count != 0) held += std::to_string(count) + " " + what + "; ";
  };
  add(windowCount(), "window(s)");
  add(windowClassCount(), "window class(es)");
  add(criticalSectionCount(), "critical section(s)");
  add(criticalSectionHolds(), "critical section hold(s)");
  add(rawInputRegistrationCount(), "raw-input registration(s)");
  add(openKeyCount(), "open key(s)");
  add(pendingMessageCount(), "pending message(s)");
  return held;
}

std::vector<WindowRecord> windows() {
  std::vector<WindowRecord> records;
  for (const SimWindow& window : world().windows) records.push_back(window.record);
  return records;
}

// The records are copied, but pointers in them, such as the class name, still point at what the
// registering caller passed.
std::vector<WNDCLASSEXA> windowClasses() {
  std::vector<WNDCLASSEXA> descriptions;
  for (const SimClass& windowClass : world().classes) {
    descriptions.push_back(windowClass.description);
  }
  return descriptions;
}

std::vector<RAWINPUTDEVICE> rawInputRegistrations() {
  std::vector<RAWINPUTDEVICE> list;
  for (const auto& registration : world().registrations) list.push_back(registration.second);
  return list;
}

// A fixed made-up value. Class registration, window creation and class removal compare instances,
// so they must all use the same one.
HINSTANCE moduleInstance() { return reinterpret_cast<HINSTANCE>(uintptr_t{0x400000}); }

// Null means either no mouse registration or one without a window; postPacket() drops the packet
// in both cases.
HWND registeredTarget() {
  auto mice = world().registrations.find({1, 2});
  return mice == world().registrations.end() ? nullptr : mice->second.hwndTarget;
}

// Refers to the live log, which grows with further calls and is emptied by clearCalls() and
// reset().
const std::vector<Call>& calls() { return world().calls; }

int callCount(const std::string& function) {
  int count = 0;
  for (const Call& call : world().calls) count += call.function == function ? 1 : 0;
  return count;
}

void clearCalls() { world().calls.clear(); }

// Switching off keeps the calls logged so far, and failure rules still apply.
void recordCalls(bool on) { world().recordingCalls = on; }

// Lists handles in call order with repeats, including calls that failed; name queries are left
// out.
std::vector<HANDLE> probedDevices() {
  std::vector<HANDLE> devices;
  for (const Call& call : world().calls) {
    if (call.function == "GetRawInputDeviceInfoA" && call.command == RIDI_DEVICEINFO) {
      devices.push_back(call.handle);
    }
  }
  return devices;
}

std::vector<std::string> openedKeyPaths() {
  std::vector<std::string> paths;
  for (const Call& call : world().calls) {
    if (call.function == "RegOpenKeyExA") paths.push_back(call.text);
  }
  return paths;
}

// Grows until reset(); clearCalls() leaves it alone.
const std::vector<std::string>& problems() { return world().problems; }

}  // namespace rawsim

// The simulated user32: raw input, window classes, windows and the message queue.
#include <algorithm>
#include <cstring>

#include "SimWorld.h"

using namespace rawsim;

namespace {

// Plays the part of user32 within the process: raw-input, class, window and message calls work on
// the state held by world() instead of real devices and windows. Each entry point first calls
// enter(), which can log the call and order a simulated failure, and reports misuse through
// problem(). A raw-input packet sits in packets under its handle, while a WM_INPUT message in
// queue carries that handle as lParam. It leaves one at a time through PeekMessageA,
// GetRawInputData and DispatchMessageA, or in bulk through GetRawInputBuffer; both ways must drop
// the message and the packet together.
constexpr UINT failedCount = static_cast<UINT>(-1);
constexpr UINT deviceInfoSize = 32;  // a RID_DEVICE_INFO record
constexpr UINT WM_NCDESTROY_ = 0x0082;

// The pointer refers to an element of devices, so adding or unplugging a device may invalidate it.
// An unknown handle gives null.
const SimDevice* findDevice(HANDLE handle) {
  for (const SimDevice& device : world().devices) {
    if (device.handle == handle) return &device;
  }
  return nullptr;
}

// Both names are lowered before comparing, so "Foo" and "FOO" are the same class. The pointer
// refers into classes and must not be kept across a registration or removal.
SimClass* findClass(const char* name) {
  for (SimClass& windowClass : world().classes) {
    if (lowerCase(windowClass.name) == lowerCase(name)) return &windowClass;
  }
  return nullptr;
}

// Reports the misuse but does not stop it: PeekMessageA and DispatchMessageA ignore the result and
// carry on.
bool pumpingWhileLocked(const char* function) {
  if (criticalSectionHolds() == 0) return false;
  problem(std::string(function) + " while a critical section is held");
  return true;
}

// Drops the window's queued messages along with the packets they own; a packet left behind would
// have no message through which it could still be released.
void discardMessagesOf(HWND window) {
  World& w = world();
  for (auto it = w.queue.begin(); it != w.queue.end();) {
    if (it->window != window) {
      ++it;
      continue;
    }
    // lParam names a packet in WM_INPUT alone; in WM_INPUT_DEVICE_CHANGE, for example, it is a
    // device handle.
    if (it->message == WM_INPUT) w.packets.erase(reinterpret_cast<HRAWINPUT>(it->lParam));
    it = w.queue.erase(it);
  }
}

}  // namespace

// Works in two calls: a null list stores the device count and returns 0, then a list with room for
// *count entries is filled and the number written is returned. Devices can change in between, so a
// caller must be ready for the second call to fail with a new count.
UINT GetRawInputDeviceList(RAWINPUTDEVICELIST* list, UINT* count, UINT size) {
  if (enter("GetRawInputDeviceList")) return failedCount;
  World& w = world();
  if (size != sizeof(RAWINPUTDEVICELIST) || count == nullptr) {
    problem("GetRawInputDeviceList with a wrong entry size or no count");
    return failedCount;
  }
  UINT present = static_cast<UINT>(w.devices.size());
  if (list == nullptr) {
    *count = present;
    // The hook runs after *count is written, so the caller holds a stale number: with 2 devices
    // counted and one added by the hook, the next call with *count 2 fails and sets 3. It is moved
    // out and cleared first, so it fires once and may itself list devices or set another hook.
    if (w.afterCount) {
      std::function<void()> action = std::move(w.afterCount);
      w.afterCount = nullptr;
      action();
    }
    return 0;
  }
  if (*count < present) {
    *count = present;
    return failedCount;
  }
  for (UINT i = 0; i < present; ++i) {
    list[i].hDevice = w.devices[i].handle;
    list[i].dwType = w.devices[i].type;
  }
  return present;
}

// A null data pointer asks for the size needed; otherwise *size must cover it, or the call stores
// the size and fails. An unplugged device fails quietly, since that can happen to a correct
// caller, while an unexpected command is reported as a problem.
UINT GetRawInputDeviceInfoA(HANDLE device, UINT command, void* data, UINT* size) {
  if (enter("GetRawInputDeviceInfoA", "", device, command)) return failedCount;
  const SimDevice* found = findDevice(device);
  if (size == nullptr || found == nullptr) return failedCount;
  UINT needed = 0;
  if (command == RIDI_DEVICENAME) {
    // Counts the terminating null, so a name of 10 characters needs 11 bytes.
    needed = static_cast<UINT>(found->name.size() + 1);
  } else if (command == RIDI_DEVICEINFO) {
    needed = deviceInfoSize;
  } else {
    problem("GetRawInputDeviceInfoA with an unexpected command");
    return failedCount;
  }
  if (data == nullptr) {
    *size = needed;
    return 0;
  }
  if (*size < needed) {
    *size = needed;
    return failedCount;
  }
  if (command == RIDI_DEVICENAME) {
    std::memcpy(data, found->name.c_str(), needed);
  } else {
    // The record comes back zeroed, its size and type fields included; what a caller learns is
    // whether the device still answers.
    std::memset(data, 0, needed);
  }
  return needed;
}

// Applies the records in order. A rejected record ends the call with 0, and those before it stay
// applied.
BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) {
  // These arguments are evaluated before the checks below, so they must guard against a null or
  // empty array themselves.
  if (enter("RegisterRawInputDevices", "", devices != nullptr && count > 0
                                               ? devices[0].hwndTarget : nullptr,
            count > 0 && devices != nullptr ? devices[0].dwFlags : 0)) {
    return 0;
  }
  World& w = world();
  if (size != sizeof(RAWINPUTDEVICE) || devices == nullptr || count == 0) {
    problem("RegisterRawInputDevices with a wrong record size or no record");
    return 0;
  }
  for (UINT i = 0; i < count; ++i) {
    const RAWINPUTDEVICE& device = devices[i];
    std::pair<USHORT, USHORT> usage{device.usUsagePage, device.usUsage};
    // Removal goes by usage alone and demands a null target. Removing a usage that is not
    // registered still succeeds.
    if (device.dwFlags & RIDEV_REMOVE) {
      if (device.hwndTarget != nullptr) return 0;
      w.registrations.erase(usage);
      continue;
    }
    // A sink receives input while its window is in the background, so it has to name a window.
    if ((device.dwFlags & RIDEV_INPUTSINK) && device.hwndTarget == nullptr) return 0;
    if (device.hwndTarget != nullptr && findWindow(device.hwndTarget) == nullptr) return 0;
    // One entry per usage: registering a usage again replaces its earlier target and flags.
    w.registrations[usage] = device;
  }
  return 1;
}

// The process's table, one entry per usage; a caller's array too small for it fails and is
// told the count needed.
UINT GetRegisteredRawInputDevices(RAWINPUTDEVICE* devices, UINT* count, UINT size) {
  if (enter("GetRegisteredRawInputDevices")) return failedCount;
  if (size != sizeof(RAWINPUTDEVICE) || count == nullptr) {
    problem("GetRegisteredRawInputDevices with a wrong record size or no count");
    return failedCount;
  }
  const World& w = world();
  UINT registered = static_cast<UINT>(w.registrations.size());
  if (devices == nullptr) {
    *count = registered;
    return 0;
  }
  if (*count < registered) {
    *count = registered;
    return failedCount;
  }
  UINT i = 0;
  // The count check above guarantees room for the whole table, so i needs no bound of its own.
  for (const auto& registration : w.registrations) devices[i++] = registration.second;
  return registered;
}

// Reads a packet without consuming it, so a caller can ask for the size with null data and then
// fetch the bytes. The handle works until DispatchMessageA, GetRawInputBuffer or the window's
// destruction drops the packet.
UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize) {
  if (enter("GetRawInputData", "", input, command)) return failedCount;
  if (command != RID_INPUT || headerSize != sizeof(RAWINPUTHEADER) || size == nullptr) {
    problem("GetRawInputData with an unexpected command, header size or no size");
    return failedCount;
  }
  auto found = world().packets.find(input);
  if (found == world().packets.end()) {
    problem("GetRawInputData with a handle that names no packet");
    return failedCount;
  }
  const SimPacket& packet = found->second;
  UINT packetSize = static_cast<UINT>(packet.bytes.size());
  if (data == nullptr) {
    *size = packetSize;
    return 0;
  }
  if (*size < packetSize) return failedCount;
  // copiedBytes lets a packet misreport its length. For a 48-byte packet, a value of 10 copies and
  // returns 10, while 60 copies 48 and still returns 60; the clamp keeps the copy inside the
  // packet.
  UINT copied = packet.copiedBytes.value_or(packetSize);
  if (copied > packetSize) copied = packetSize;
  std::memcpy(data, packet.bytes.data(), copied);
  return packet.copiedBytes.value_or(packetSize);
}

// Being called at all counts as a problem, whatever enter() decides.
LRESULT DefRawInputProc(RAWINPUT**, int, UINT) {
  enter("DefRawInputProc");
  problem("DefRawInputProc called");
  return 0;
}

namespace {

// Describes how GetRawInputBuffer lays out blocks, which can differ from the layout
// GetRawInputData returns.
struct BufferShape {
  UINT headerSize, alignment;
};

// With wow64Buffer set, the header has two 4-byte fields and two 8-byte ones, 24 bytes in all,
// even if the process has 4-byte pointers. Otherwise the native header is used and blocks align to
// the pointer size.
BufferShape bufferShape() {
  if (world().wow64Buffer) return {24, 8};
  return {sizeof(RAWINPUTHEADER), alignof(RAWINPUTHEADER) < 4 ? 4u : static_cast<UINT>(sizeof(void*))};
}

// The packet's block in the buffer's layout: its header rewritten, the payload as posted.
std::vector<unsigned char> bufferBlock(const std::vector<unsigned char>& packet, const BufferShape& shape) {
  // Copying through a zeroed local lets a packet shorter than a header be read without overrunning
  // it; the absent fields stay 0.
  RAWINPUTHEADER header = {};
  std::memcpy(&header, packet.data(), std::min(packet.size(), sizeof header));
  size_t payload = packet.size() > sizeof header ? packet.size() - sizeof header : 0;
  std::vector<unsigned char> block(shape.headerSize + payload);
  // The size field must describe the new block, because readers step to the next one by it. In a
  // 32-bit process with wow64Buffer, a mouse packet of 16 + 24 bytes becomes a block of 24 + 24 =
  // 48.
  DWORD size = static_cast<DWORD>(block.size());
  std::memcpy(block.data(), &header.dwType, 4);
  std::memcpy(block.data() + 4, &size, 4);
  if (world().wow64Buffer) {
    // Handle and wParam are widened to 8 bytes, which puts them at offsets 8 and 16 whatever the
    // pointer size.
    uint64_t device = reinterpret_cast<uintptr_t>(header.hDevice);
    uint64_t wParam = header.wParam;
    std::memcpy(block.data() + 8, &device, 8);
    std::memcpy(block.data() + 16, &wParam, 8);
  } else {
    std::memcpy(block.data() + 8, &header.hDevice, sizeof header.hDevice);
    std::memcpy(block.data() + 8 + sizeof header.hDevice, &header.wParam, sizeof header.wParam);
  }
  if (payload > 0) std::memcpy(block.data() + shape.headerSize, packet.data() + sizeof header, payload);
  return block;
}

// The raw input of the calling thread: not that of another party's window.
bool readByCaller(const SimMessage& message) {
  if (message.message != WM_INPUT) return false;
  const SimWindow* window = findWindow(message.window);
  // A message whose window cannot be found counts as the caller's own.
  return window == nullptr || !window->otherThread;
}

}  // namespace

// Moves as many whole packets as fit from the queue into data and returns how many. Null data
// instead stores the size of the first readable block, not of all of them, or 0 when there is
// none. Other messages keep their place in the queue.
UINT GetRawInputBuffer(RAWINPUT* data, UINT* size, UINT headerSize) {
  if (enter("GetRawInputBuffer")) return failedCount;
  if (size == nullptr || headerSize != sizeof(RAWINPUTHEADER)) {
    problem("GetRawInputBuffer with no size or an unexpected header size");
    return failedCount;
  }
  World& w = world();
  const BufferShape shape = bufferShape();
  // Used again after the loop, but its value matters there only when count is 0: nothing has been
  // erased then, so the iterator still holds.
  auto first = std::find_if(w.queue.begin(), w.queue.end(), readByCaller);
  if (data == nullptr) {
    *size = first == w.queue.end() ? 0
                                   : static_cast<UINT>(bufferBlock(w.packets[reinterpret_cast<HRAWINPUT>(first->lParam)].bytes, shape).size());
    return 0;
  }
  UINT at = 0;
  UINT count = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(data);
  for (auto it = w.queue.begin(); it != w.queue.end();) {
    if (!readByCaller(*it)) {
      ++it;
      continue;
    }
    HRAWINPUT handle = reinterpret_cast<HRAWINPUT>(it->lParam);
    std::vector<unsigned char> block = bufferBlock(w.packets[handle].bytes, shape);
    // at stays below *size here, thanks to the check that ends the loop, so the unsigned
    // subtraction cannot wrap. With 48-byte blocks and *size 100, two fit; the third finds 4 bytes
    // left and stays queued.
    if (block.size() > *size - at) break;
    std::memcpy(bytes + at, block.data(), block.size());
    // Rounds up to the alignment, a power of two: with 8, a 45-byte block advances at by (45 + 7)
    // & ~7 = 48.
    at += (static_cast<UINT>(block.size()) + shape.alignment - 1) & ~(shape.alignment - 1);
    ++count;
    // No DispatchMessageA will follow for this message, so the packet is released here.
    w.packets.erase(handle);
    it = w.queue.erase(it);
    if (at >= *size) break;
  }
  // The first packet does not fit: the caller's buffer is too small.
  if (count == 0 && first != w.queue.end()) return failedCount;
  return count;
}

// A wrong record size is reported as a problem; a missing name, a missing procedure or a name
// already taken just returns 0.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  if (enter("RegisterClassExA", windowClass != nullptr && windowClass->lpszClassName != nullptr
                                    ? windowClass->lpszClassName : "")) {
    return 0;
  }
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
    problem("RegisterClassExA with a wrong record size");
    return 0;
  }
  if (windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) return 0;
  if (findClass(windowClass->lpszClassName) != nullptr) return 0;  // already registered
  World& w = world();
  ATOM atom = w.nextAtom++;
  w.classes.push_back(SimClass{atom, *windowClass, windowClass->lpszClassName});
  return atom;
}

// Refuses while a window of the class is open or when the instance differs from the registering
// one, so windows must be destroyed first.
BOOL UnregisterClassA(const char* className, HINSTANCE instance) {
  if (enter("UnregisterClassA", className != nullptr ? className : "")) return 0;
  SimClass* found = className != nullptr ? findClass(className) : nullptr;
  if (found == nullptr || found->description.hInstance != instance) return 0;
  for (const SimWindow& window : world().windows) {
    if (lowerCase(window.record.className) == lowerCase(found->name)) return 0;
  }
  World& w = world();
  // Turns the pointer from findClass() into an index, which holds because classes has not changed
  // since the lookup.
  w.classes.erase(w.classes.begin() + (found - w.classes.data()));
  return 1;
}

// The window is listed before its procedure runs, so the procedure can already use the handle.
// Answering 0 to WM_NCCREATE or -1 to WM_CREATE takes it off the list again, without destroy
// messages. Both messages carry zero parameters, so param is kept in the record but not passed to
// the procedure.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param) {
  if (enter("CreateWindowExA", className != nullptr ? className : "")) return nullptr;
  SimClass* windowClass = className != nullptr ? findClass(className) : nullptr;
  if (windowClass == nullptr || windowClass->description.hInstance != instance) return nullptr;
  WindowRecord record{className, windowName != nullptr ? windowName : "",
                      exStyle, style, x, y, width, height, parent, menu, instance, param};
  HWND handle = newHandle<HWND>();
  // Taken by value because the procedure may register or remove classes, after which windowClass
  // could dangle.
  WNDPROC procedure = windowClass->description.lpfnWndProc;
  world().windows.push_back(SimWindow{handle, procedure, record});
  // Searches by handle again, since the procedure may have opened or closed other windows and
  // moved the entries.
  auto undo = [handle]() {
    World& w = world();
    for (auto it = w.windows.begin(); it != w.windows.end(); ++it) {
      if (it->handle == handle) {
        w.windows.erase(it);
        return;
      }
    }
  };
  if (procedure(handle, WM_NCCREATE, 0, 0) == 0) {
    undo();
    return nullptr;
  }
  if (procedure(handle, WM_CREATE, 0, 0) == -1) {
    undo();
    return nullptr;
  }
  return handle;
}

// The window stays findable while its procedure handles both destroy messages, and is removed
// afterwards. Raw-input registrations that name it are left in place.
BOOL DestroyWindow(HWND window) {
  if (enter("DestroyWindow", "", window)) return 0;
  SimWindow* found = findWindow(window);
  if (found == nullptr) return 0;
  // Copied out because the handlers may change windows and leave found dangling; for the same
  // reason the entry is looked up anew below.
  WNDPROC procedure = found->procedure;
  procedure(window, WM_DESTROY, 0, 0);
  procedure(window, WM_NCDESTROY_, 0, 0);
  World& w = world();
  for (auto it = w.windows.begin(); it != w.windows.end(); ++it) {
    if (it->handle == window) {
      w.windows.erase(it);
      break;
    }
  }
  // Messages posted to a window that no longer exists are never delivered.
  discardMessagesOf(window);
  return 1;
}

// Answers 1 to WM_NCCREATE because CreateWindowExA takes 0 as a refusal.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  enter("DefWindowProcA", "", window, message);
  return message == WM_NCCREATE ? 1 : 0;
}

// Takes the oldest message that matches. A null window matches messages of all windows, and an
// unknown one returns 0.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  if (enter("PeekMessageA", "", window)) return 0;
  pumpingWhileLocked("PeekMessageA");
  if (message == nullptr) return 0;
  if (window != nullptr && findWindow(window) == nullptr) return 0;
  World& w = world();
  for (auto it = w.queue.begin(); it != w.queue.end(); ++it) {
    if (window != nullptr && it->window != window) continue;
    // Both bounds 0 means no filter; otherwise the range is inclusive, so WM_INPUT as both bounds
    // selects just that message.
    bool filtered = filterMin != 0 || filterMax != 0;
    if (filtered && (it->message < filterMin || it->message > filterMax)) continue;
    *message = MSG{it->window, it->message, it->wParam, it->lParam, 0, POINT{0, 0}};
    // Removes the message but leaves its packet, which the caller still has to read and then
    // release through DispatchMessageA. The loop must end here, as the erase invalidates the
    // iterator.
    if (remove & PM_REMOVE) w.queue.erase(it);
    return 1;
  }
  return 0;
}

BOOL TranslateMessage(const MSG*) {
  enter("TranslateMessage");
  return 0;
}

// Runs the window's procedure, then releases the packet of a WM_INPUT message, even if the window
// is gone. The procedure may destroy its own window, so found must not be used after the call.
LRESULT DispatchMessageA(const MSG* message) {
  if (enter("DispatchMessageA", "", message != nullptr ? message->hwnd : nullptr)) return 0;
  if (message == nullptr) return 0;
  pumpingWhileLocked("DispatchMessageA");
  SimWindow* found = findWindow(message->hwnd);
  LRESULT result = 0;
  if (found != nullptr) {
    result = found->procedure(message->hwnd, message->message, message->wParam, message->lParam);
  }
  // A raw-input handle is valid only while its message is handled.
  if (message->message == WM_INPUT) {
    world().packets.erase(reinterpret_cast<HRAWINPUT>(message->lParam));
  }
  return result;
}

namespace rawsim {

// Becomes the export table of user32.dll in freshWorld(), so a new entry point has to be added
// here under its exact name.
std::map<std::string, FARPROC> user32Functions() {
  return {
      {"GetRawInputDeviceInfoA", address(&::GetRawInputDeviceInfoA)},
      {"RegisterRawInputDevices", address(&::RegisterRawInputDevices)},
      {"GetRegisteredRawInputDevices", address(&::GetRegisteredRawInputDevices)},
      {"GetRawInputDeviceList", address(&::GetRawInputDeviceList)},
      {"DefRawInputProc", address(&::DefRawInputProc)},
      {"GetRawInputBuffer", address(&::GetRawInputBuffer)},
      {"GetRawInputData", address(&::GetRawInputData)},
      {"CreateWindowExA", address(&::CreateWindowExA)},
      {"RegisterClassExA", address(&::RegisterClassExA)},
      {"UnregisterClassA", address(&::UnregisterClassA)},
      {"DefWindowProcA", address(&::DefWindowProcA)},
      {"PeekMessageA", address(&::PeekMessageA)},
      {"TranslateMessage", address(&::TranslateMessage)},
      {"DispatchMessageA", address(&::DispatchMessageA)},
      {"DestroyWindow", address(&::DestroyWindow)},
  };
}

}  // namespace rawsim

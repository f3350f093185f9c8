// The simulated Raw Input world: a platform for the Raw Input driver where Windows is not
// available. It provides LoadLibraryA, GetProcAddress and FreeLibrary, which hand out its own
// versions of the 22 functions the driver binds, and a world for them to act on:
//
// - raw-input devices (mice, keyboards, other HID devices) in a fixed list order, with names
//   of any length; devices can disappear;
// - a registry of values under HKEY_LOCAL_MACHINE (key paths compare without regard to case
//   or a trailing backslash; every prefix of a stored key exists as a key too);
// - the process's one raw-input registration table, as Windows keeps it: one entry per usage
//   page and usage, the last RegisterRawInputDevices for a usage replacing the entry whoever
//   made it, RIDEV_REMOVE (with a null hwndTarget only) deleting it for every caller, and
//   GetRegisteredRawInputDevices returning the table;
// - windows, window classes and one thread's message queue: packets of any size and content
//   are posted as WM_INPUT to the window registered for mouse raw input and delivered when
//   that queue is pumped;
// - a library or a function that is missing, and any call made to fail;
// - a count of everything handed out (windows, classes, critical sections and their holds,
//   raw-input registrations, open keys, library references), and a list of misuse.
//
// Plain code without a test framework; single-threaded, like the driver's init thread.
#ifndef SIM_RAWINPUT_SIMRAWINPUT_H
#define SIM_RAWINPUT_SIMRAWINPUT_H

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "RawInputPlatform.h"

namespace rawsim {

// Back to an empty world: the three libraries present with all their functions, no device,
// no registry value, nothing handed out, no failure, an empty call log.
void reset();

// Devices, appended to the list in call order. Returns the device's handle.
HANDLE addDevice(DWORD type, const std::string& name);
HANDLE addMouse(const std::string& name);
HANDLE addKeyboard(const std::string& name);
HANDLE addHidDevice(const std::string& name);
// The device leaves the list and its handle names no device any more. Adding and unplugging
// a mouse post WM_INPUT_DEVICE_CHANGE (GIDC_ARRIVAL, GIDC_REMOVAL, the device in lParam) to
// the window registered for mouse raw input with RIDEV_DEVNOTIFY, if there is one.
void unplug(HANDLE device);
// The device goes and comes back under a new handle (a mouse that slept or reconnected);
// returns that handle, or null when the device was not present.
HANDLE reconnect(HANDLE device);
// Runs once, right after the next device-list call that only counts the devices.
void afterDeviceListCounted(std::function<void()> action);

// Registry values under HKEY_LOCAL_MACHINE, stored as the given bytes (no terminator added).
void setRegistryValue(const std::string& keyPath, const std::string& valueName,
                      const std::string& bytes);
// "DeviceDesc" as a string value with its terminator.
void setDeviceDescription(const std::string& keyPath, const std::string& text);

// Input. A packet is delivered only while a window is registered for mouse raw input; it
// reaches that window as WM_INPUT when the message queue is pumped. copiedBytes, when
// given, is what GetRawInputData reports (and copies) for the packet instead of its size.
std::vector<unsigned char> mousePacket(HANDLE device, const RAWMOUSE& mouse,
                                       DWORD type = RIM_TYPEMOUSE);
void postPacket(const std::vector<unsigned char>& bytes,
                std::optional<UINT> copiedBytes = std::nullopt);
void postMouse(HANDLE device, const RAWMOUSE& mouse);
RAWMOUSE relativeMotion(LONG x, LONG y);
RAWMOUSE buttons(USHORT buttonFlags, USHORT buttonData = 0);
// An absolute packet (MOUSE_MOVE_ABSOLUTE and flags, for example MOUSE_VIRTUAL_DESKTOP).
RAWMOUSE absolutePosition(LONG x, LONG y, USHORT flags = 0);

// GetRawInputBuffer hands out the waiting WM_INPUT packets of the calling thread (not those
// of another party's window, which runs on a thread of its own), oldest
// first, taking them and their messages from the queue: each a RAWINPUT block whose size is
// its header's dwSize, the next block at that size rounded up to the alignment. With on, the
// blocks have the 64-bit layout a 32-bit process gets on 64-bit Windows (a 24-byte header
// with an 8-byte device handle and wParam, 8-byte alignment); otherwise the process's own.
void setWow64Buffer(bool on);

// Another DLL loaded into the process with the given exports (herdinput beside herdbridge):
// GetModuleHandleA finds it by name, GetProcAddress its functions.
void loadModule(const std::string& fileName, const std::map<std::string, FARPROC>& exports);

// Missing pieces and failures. A failing call returns the function's failure value.
void setLibraryMissing(const std::string& fileName);
void setFunctionMissing(const std::string& function);
// The calls of function after the first `skip` fail, `times` of them (-1: all).
void failCalls(const std::string& function, int skip = 0, int times = -1);

// A window of another party in the process (a game's, another library's), of a class of its
// own, to register raw input for as that party would; closed with its class.
HWND openOtherWindow();
void closeOtherWindow(HWND window);

// What the world holds now.
int windowCount();
int windowClassCount();
int criticalSectionCount();  // initialised and not deleted
int criticalSectionHolds();  // entered and not left, over all sections
int rawInputRegistrationCount();
int openKeyCount();
int pendingMessageCount();
int libraryReferences(const std::string& fileName);
// Empty when no window, class, critical section, registration, open key or pending message
// is left; otherwise what is.
std::string leftovers();

struct WindowRecord {
  std::string className;
  std::string title;
  DWORD exStyle;
  DWORD style;
  int x, y, width, height;
  HWND parent;
  HMENU menu;
  HINSTANCE instance;
  void* param;
};
std::vector<WindowRecord> windows();
std::vector<WNDCLASSEXA> windowClasses();
std::vector<RAWINPUTDEVICE> rawInputRegistrations();
HINSTANCE moduleInstance();  // what GetModuleHandleA(nullptr) returns
HWND registeredTarget();     // the window mouse raw input goes to, or null

// Every call the driver made into the world, in order.
struct Call {
  std::string function;
  std::string text;  // the name, path or class the call was given, if any
  HANDLE handle;     // the device, window or key the call was given, if any
  UINT command;      // the command of raw-input queries
};
const std::vector<Call>& calls();
int callCount(const std::string& function);
void clearCalls();
// Whether calls are logged at all (on after reset). Benchmarks turn it off, so that millions
// of calls neither grow the log nor pay for it.
void recordCalls(bool on);
// The device handles of RIDI_DEVICEINFO queries, in order: the unplug probes.
std::vector<HANDLE> probedDevices();
// The key paths RegOpenKeyExA was asked for, as given.
std::vector<std::string> openedKeyPaths();

// Misuse of the platform: wrong record sizes, unbalanced locks, unknown handles, calls of
// functions the driver must not call, pumping while holding a lock.
const std::vector<std::string>& problems();

}  // namespace rawsim

#endif

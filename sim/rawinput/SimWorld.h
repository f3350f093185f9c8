// The state of the simulated Raw Input world, shared by its platform functions.
#ifndef SIM_RAWINPUT_SIMWORLD_H
#define SIM_RAWINPUT_SIMWORLD_H

#include <deque>
#include <map>
#include <set>
#include <utility>

#include "SimRawInput.h"

namespace rawsim {

struct SimDevice {
  HANDLE handle;
  DWORD type;
  std::string name;
};

struct SimWindow {
  HWND handle;
  WNDPROC procedure;
  WindowRecord record;
  bool otherThread = false;  // another party's, whose input the driver's thread does not read
};

struct SimClass {
  ATOM atom;
  WNDCLASSEXA description;
  std::string name;
};

struct SimPacket {
  std::vector<unsigned char> bytes;
  std::optional<UINT> copiedBytes;
};

struct SimMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct SimLibrary {
  std::string fileName;
  HMODULE handle;
  std::map<std::string, FARPROC> functions;
  int references = 0;
  bool missing = false;
};

struct SimFailure {
  int skip;
  int times;
};

struct World {
  std::vector<SimDevice> devices;
  std::set<HANDLE> unplugged;
  std::function<void()> afterCount;
  // Lower-case key path without trailing backslash -> value name (lower case) -> bytes.
  std::map<std::string, std::map<std::string, std::string>> registry;
  std::map<HKEY, std::string> openKeys;
  std::vector<SimWindow> windows;
  std::vector<SimClass> classes;
  std::map<std::pair<USHORT, USHORT>, RAWINPUTDEVICE> registrations;
  std::deque<SimMessage> queue;
  std::map<HRAWINPUT, SimPacket> packets;
  std::map<CRITICAL_SECTION*, int> criticalSections;
  std::vector<SimLibrary> libraries;
  std::set<std::string> missingFunctions;
  std::map<std::string, SimFailure> failures;
  std::vector<Call> calls;
  bool recordingCalls = true;
  std::vector<std::string> problems;
  bool wow64Buffer = false;
  ATOM nextAtom = 0xC000;
};

World& world();
// Counts on across resets, so a handle from an earlier world never names anything.
uintptr_t nextHandleValue();

// Logs the call and reports whether it is to fail.
bool enter(const char* function, const std::string& text = std::string(),
           HANDLE handle = nullptr, UINT command = 0);
void problem(const std::string& description);

template <typename Handle>
Handle newHandle() {
  return reinterpret_cast<Handle>(nextHandleValue());
}

std::string lowerCase(const std::string& text);
SimWindow* findWindow(HWND handle);
// The library tables GetProcAddress reads, filled by each simulated library's file.
std::map<std::string, FARPROC> user32Functions();
std::map<std::string, FARPROC> advapi32Functions();
std::map<std::string, FARPROC> kernel32Functions();

template <typename Function>
FARPROC address(Function function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

}  // namespace rawsim

#endif

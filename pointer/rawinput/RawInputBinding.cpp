#include "RawInputBinding.h"

namespace rawinput {

RawInputFunctions bound;
bool functionsBound = false;

namespace {

template <typename Function>
bool lookUp(HMODULE module, const char* name, Function& slot) {
  FARPROC address = GetProcAddress(module, name);
  if (address == nullptr) return false;
  // Through the generic function type, which converts to and from any other.
  slot = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  return true;
}

#define LOOK_UP(module, function) lookUp(module, #function, bound.function)

bool bindUser32(HMODULE user32) {
  return LOOK_UP(user32, GetRawInputDeviceInfoA) && LOOK_UP(user32, RegisterRawInputDevices) &&
         LOOK_UP(user32, GetRawInputDeviceList) && LOOK_UP(user32, DefRawInputProc) &&
         LOOK_UP(user32, GetRawInputBuffer) && LOOK_UP(user32, GetRawInputData) &&
         LOOK_UP(user32, CreateWindowExA) && LOOK_UP(user32, RegisterClassExA) &&
         LOOK_UP(user32, UnregisterClassA) && LOOK_UP(user32, DefWindowProcA) &&
         LOOK_UP(user32, PeekMessageA) && LOOK_UP(user32, TranslateMessage) &&
         LOOK_UP(user32, DispatchMessageA) && LOOK_UP(user32, DestroyWindow);
}

bool bindAdvapi32(HMODULE advapi32) {
  return LOOK_UP(advapi32, RegOpenKeyExA) && LOOK_UP(advapi32, RegQueryValueExA) &&
         LOOK_UP(advapi32, RegCloseKey);
}

bool bindKernel32(HMODULE kernel32) {
  return LOOK_UP(kernel32, GetModuleHandleA) && LOOK_UP(kernel32, InitializeCriticalSection) &&
         LOOK_UP(kernel32, EnterCriticalSection) && LOOK_UP(kernel32, LeaveCriticalSection) &&
         LOOK_UP(kernel32, DeleteCriticalSection);
}

#undef LOOK_UP

// A library whose functions are all found stays loaded for the life of the process; one
// that lacks a function is released again.
bool bindLibrary(const char* fileName, bool (*bindAll)(HMODULE)) {
  HMODULE module = LoadLibraryA(fileName);
  if (module == nullptr) return false;
  if (bindAll(module)) return true;
  FreeLibrary(module);
  return false;
}

}  // namespace

bool bindFunctions() {
  if (functionsBound) return true;
  functionsBound = bindLibrary("user32.dll", bindUser32) &&
                   bindLibrary("advapi32.dll", bindAdvapi32) &&
                   bindLibrary("kernel32.dll", bindKernel32);
  return functionsBound;
}

}  // namespace rawinput

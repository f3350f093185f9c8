// The 22 platform functions the Raw Input driver binds by name at run time.
#ifndef POINTER_RAWINPUT_RAWINPUTBINDING_H
#define POINTER_RAWINPUT_RAWINPUTBINDING_H

#include "RawInputPlatform.h"

namespace rawinput {

struct RawInputFunctions {
  decltype(&::GetRawInputDeviceInfoA) GetRawInputDeviceInfoA;
  decltype(&::RegisterRawInputDevices) RegisterRawInputDevices;
  decltype(&::GetRawInputDeviceList) GetRawInputDeviceList;
  decltype(&::DefRawInputProc) DefRawInputProc;
  decltype(&::GetRawInputBuffer) GetRawInputBuffer;
  decltype(&::GetRawInputData) GetRawInputData;
  decltype(&::CreateWindowExA) CreateWindowExA;
  decltype(&::RegisterClassExA) RegisterClassExA;
  decltype(&::UnregisterClassA) UnregisterClassA;
  decltype(&::DefWindowProcA) DefWindowProcA;
  decltype(&::PeekMessageA) PeekMessageA;
  decltype(&::TranslateMessage) TranslateMessage;
  decltype(&::DispatchMessageA) DispatchMessageA;
  decltype(&::DestroyWindow) DestroyWindow;
  decltype(&::RegOpenKeyExA) RegOpenKeyExA;
  decltype(&::RegQueryValueExA) RegQueryValueExA;
  decltype(&::RegCloseKey) RegCloseKey;
  decltype(&::GetModuleHandleA) GetModuleHandleA;
  decltype(&::InitializeCriticalSection) InitializeCriticalSection;
  decltype(&::EnterCriticalSection) EnterCriticalSection;
  decltype(&::LeaveCriticalSection) LeaveCriticalSection;
  decltype(&::DeleteCriticalSection) DeleteCriticalSection;
};

// Filled by bindFunctions; complete once functionsBound is set.
extern RawInputFunctions bound;
extern bool functionsBound;

// Loads user32, advapi32 and kernel32 and looks the 22 functions up, in that order, unless
// that has succeeded before in this process. A failure leaves functionsBound clear, so the
// next call starts again from the beginning.
bool bindFunctions();

}  // namespace rawinput

#endif

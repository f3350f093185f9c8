// Thread names through SetThreadDescription, looked up at run time since kernel32 has it only
// from Windows 10 1607 on; older systems keep their threads unnamed.
#include <windows.h>

#include "ThreadName.h"

namespace {

typedef HRESULT(WINAPI* SetDescriptionFunction)(HANDLE thread, const wchar_t* description);

constexpr unsigned nameCapacity = 64;

SetDescriptionFunction setDescription() {
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  FARPROC address = kernel32 != nullptr ? GetProcAddress(kernel32, "SetThreadDescription") : nullptr;
  return reinterpret_cast<SetDescriptionFunction>(reinterpret_cast<void (*)()>(address));
}

}  // namespace

// Our names are ASCII, so each byte widens to one UTF-16 unit.
void nameThread(void* thread, const char* name) {
  static SetDescriptionFunction set = setDescription();
  if (set == nullptr || thread == nullptr || name == nullptr) return;
  wchar_t wide[nameCapacity] = {};
  for (unsigned i = 0; i + 1 < nameCapacity && name[i] != '\0'; ++i) {
    wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(name[i]));
  }
  set(static_cast<HANDLE>(thread), wide);
}

// The ANSI code page on Windows: kernel32's MultiByteToWideChar with CP_ACP.
#include <windows.h>

#include "AnsiCodePage.h"

bool ansiToUtf16(const char* text, char16_t* units, uint32_t capacity, uint32_t& count) {
  constexpr int wideCapacity = 512;
  wchar_t wide[wideCapacity];
  int converted = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, wideCapacity);
  if (converted <= 0) return false;
  uint32_t length = static_cast<uint32_t>(converted - 1);  // without the terminator
  if (length > capacity) return false;
  for (uint32_t i = 0; i < length; ++i) units[i] = static_cast<char16_t>(wide[i]);
  count = length;
  return true;
}

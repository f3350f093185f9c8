// Where there is no Windows code page, ANSI text is read as Latin-1 (ISO 8859-1): every byte
// is the character of the same number, so every byte sequence converts.
#include "AnsiCodePage.h"

bool ansiToUtf16(const char* text, char16_t* units, uint32_t capacity, uint32_t& count) {
  uint32_t length = 0;
  for (; text[length] != '\0'; ++length) {
    if (length == capacity) return false;
    units[length] = static_cast<unsigned char>(text[length]);
  }
  count = length;
  return true;
}

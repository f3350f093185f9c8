#include "ModifiedUtf8.h"

namespace {

uint32_t encodedLength(char16_t unit) {
  if (unit != 0 && unit < 0x80) return 1;
  if (unit < 0x800) return 2;  // U+0000 included: C0 80
  return 3;
}

}  // namespace

uint32_t encodeModifiedUtf8(const char16_t* units, uint32_t count, char* out, uint32_t capacity) {
  uint32_t length = 0;
  for (uint32_t i = 0; i < count; ++i) {
    char16_t unit = units[i];
    uint32_t needed = encodedLength(unit);
    if (length + needed >= capacity) break;
    unsigned char* at = reinterpret_cast<unsigned char*>(out + length);
    if (needed == 1) {
      at[0] = static_cast<unsigned char>(unit);
    } else if (needed == 2) {
      at[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
      at[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    } else {
      at[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
      at[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
      at[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    }
    length += needed;
  }
  out[length] = '\0';
  return length;
}

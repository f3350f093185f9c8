// An event device's name (UTF-8 from EVIOCGNAME) as modified UTF-8 for NewStringUTF: a
// character beyond U+FFFF becomes its two surrogates. Text that is not valid UTF-8 gives
// the default name.
#include "DeviceNaming.h"
#include "EvdevDriver.h"
#include "ModifiedUtf8.h"

namespace {

// Decodes one character starting at text[at]; false for a malformed, overlong or
// surrogate sequence.
bool decodeUtf8(const unsigned char* text, uint32_t& at, char32_t& character) {
  unsigned char lead = text[at];
  int trailing;
  char32_t least;
  if (lead < 0x80) {
    character = lead;
    ++at;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    trailing = 1, character = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    trailing = 2, character = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    trailing = 3, character = lead & 0x07, least = 0x10000;
  } else {
    return false;
  }
  for (int i = 1; i <= trailing; ++i) {
    unsigned char next = text[at + i];
    if ((next & 0xC0) != 0x80) return false;  // the terminator fails here too
    character = (character << 6) | (next & 0x3F);
  }
  if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return false;
  at += 1 + trailing;
  return true;
}

bool utf8ToUtf16(const char* text, char16_t* units, uint32_t capacity, uint32_t& count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  count = 0;
  for (uint32_t at = 0; bytes[at] != '\0';) {
    char32_t character;
    if (!decodeUtf8(bytes, at, character)) return false;
    if (character < 0x10000) {
      if (count + 1 > capacity) return false;
      units[count++] = static_cast<char16_t>(character);
    } else {
      if (count + 2 > capacity) return false;
      character -= 0x10000;
      units[count++] = static_cast<char16_t>(0xD800 + (character >> 10));
      units[count++] = static_cast<char16_t>(0xDC00 + (character & 0x3FF));
    }
  }
  return true;
}

}  // namespace

void nameFromEvdev(const char* raw, char* name, uint32_t capacity) {
  char16_t units[evdevNameCapacity];
  uint32_t count = 0;
  if (raw[0] == '\0' || !utf8ToUtf16(raw, units, evdevNameCapacity, count)) {
    copyText(name, capacity, defaultDeviceName);
    return;
  }
  encodeModifiedUtf8(units, count, name, capacity);
}

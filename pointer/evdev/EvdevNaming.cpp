// An event device's name (UTF-8 from EVIOCGNAME) as modified UTF-8 for NewStringUTF: a
// character beyond U+FFFF becomes its two surrogates. Text that is not valid UTF-8 gives
// the default name; a character cut short by the end of EVIOCGNAME's bytes is left out.
#include "DeviceNaming.h"
#include "EvdevDriver.h"
#include "ModifiedUtf8.h"

namespace evdev {

namespace {

// The bytes a UTF-8 sequence with this lead byte has, or 0 for a byte that cannot lead one.
uint32_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Decodes one character starting at text[at]; false for a malformed, overlong or
// surrogate sequence.
bool decodeUtf8(const unsigned char* text, uint32_t& at, char32_t& character) {
  static const unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  uint32_t length = sequenceLength(text[at]);
  if (length == 0) return false;
  character = text[at] & leadBits[length];
  for (uint32_t i = 1; i < length; ++i) {
    unsigned char next = text[at + i];
    if ((next & 0xC0) != 0x80) return false;  // the terminator fails here too
    character = (character << 6) | (next & 0x3F);
  }
  if (character < least[length] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
    return false;
  }
  at += length;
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

// The length of text without a last character that the end of its length bytes cuts short.
uint32_t withoutCutCharacter(const unsigned char* text, uint32_t length) {
  uint32_t lead = length;
  while (lead > 0 && length - lead < 3 && (text[lead - 1] & 0xC0) == 0x80) --lead;
  if (lead == 0) return length;
  --lead;
  uint32_t needed = sequenceLength(text[lead]);
  return needed > length - lead ? lead : length;
}

}  // namespace

void nameFromEvdev(const char* raw, char* name, uint32_t capacity) {
  char text[evdevNameCapacity];
  copyText(text, sizeof(text), raw);
  uint32_t length = 0;
  while (text[length] != '\0') ++length;
  if (length == evdevNameCapacity - 1) {
    text[withoutCutCharacter(reinterpret_cast<const unsigned char*>(text), length)] = '\0';
  }
  char16_t units[evdevNameCapacity];
  uint32_t count = 0;
  if (text[0] == '\0' || !utf8ToUtf16(text, units, evdevNameCapacity, count)) {
    copyText(name, capacity, defaultDeviceName);
    return;
  }
  encodeModifiedUtf8(units, count, name, capacity);
}

}  // namespace evdev

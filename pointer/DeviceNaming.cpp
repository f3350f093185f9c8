#include "DeviceNaming.h"

#include "AnsiCodePage.h"
#include "ModifiedUtf8.h"

const char defaultDeviceName[26] = "Unidentified input device";

void copyText(char* destination, uint32_t capacity, const char* text) {
  uint32_t length = 0;
  for (; text[length] != '\0' && length + 1 < capacity; ++length) destination[length] = text[length];
  destination[length] = '\0';
}

bool sameText(const char* left, const char* right) {
  for (; *left != '\0' && *left == *right; ++left, ++right) {
  }
  return *left == *right;
}

namespace {

bool isPlainAscii(const char* text) {
  for (; *text != '\0'; ++text) {
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  }
  return true;
}

bool toUtf16(const char* text, char16_t* units, uint32_t capacity, uint32_t& count) {
  if (!isPlainAscii(text)) return ansiToUtf16(text, units, capacity, count);
  uint32_t length = 0;
  for (; text[length] != '\0'; ++length) {
    if (length == capacity) return false;
    units[length] = static_cast<char16_t>(text[length]);
  }
  count = length;
  return true;
}

// Whether the value is an indirect string "@file,%key%;Text", and where its readable text
// starts: after the last ';'.
bool isIndirect(const char16_t* units, uint32_t count, uint32_t& start) {
  start = 0;
  if (count == 0 || units[0] != u'@') return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (units[i] == u';') start = i + 1;
  }
  return start != 0;
}

}  // namespace

void nameFromDescription(const char* description, char* name, uint32_t capacity) {
  char16_t units[descriptionCapacity];
  uint32_t count = 0;
  if (!toUtf16(description, units, descriptionCapacity, count)) {
    copyText(name, capacity, defaultDeviceName);
    return;
  }
  uint32_t start = 0;
  // An indirect string with nothing after its last ';' has no readable text.
  if (isIndirect(units, count, start) && start == count) {
    copyText(name, capacity, defaultDeviceName);
    return;
  }
  encodeModifiedUtf8(units + start, count - start, name, capacity);
}

// Where no HID class driver is at hand (the simulated Raw Input world): no device answers, so
// mice are named from their registry description.
#include "HidNames.h"

bool readHidProductName(const char*, char* name, uint32_t capacity) {
  if (capacity > 0) name[0] = '\0';
  return false;
}

// Whether two device paths from the HID device layer name the same device: the same bytes,
// for DLLs that link no C runtime (no strcmp).
#ifndef HANDSET_HIDPATH_H
#define HANDSET_HIDPATH_H

#include "HidDevice.h"

inline bool hidSamePath(const char* a, const char* b) {
  for (std::uint32_t i = 0; i < hidPathCapacity; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return false;
}

#endif

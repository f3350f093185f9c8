#include "RawInputBlocks.h"

#include <stdint.h>
#include <string.h>

namespace {

struct LayoutShape {
  UINT headerSize;
  UINT handleSize;
  UINT alignment;
};

LayoutShape shapeOf(RawHeaderLayout layout) {
  if (layout == RawHeaderLayout::Wide64) return {24, 8, 8};
  return {sizeof(RAWINPUTHEADER), sizeof(HANDLE), sizeof(void*) == 8 ? 8u : 4u};
}

template <typename T>
T readAt(const unsigned char* at) {
  T value;
  memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

UINT readRawInputBlocks(const unsigned char* bytes, UINT size, UINT count, RawHeaderLayout layout,
                        void (*each)(const RawMouseBlock& block, void* context), void* context) {
  const LayoutShape shape = shapeOf(layout);
  UINT at = 0;
  UINT mice = 0;
  for (UINT i = 0; i < count; ++i) {
    if (size - at < shape.headerSize) break;
    DWORD type = readAt<DWORD>(bytes + at);
    DWORD blockSize = readAt<DWORD>(bytes + at + 4);
    if (blockSize < shape.headerSize || blockSize > size - at) break;
    if (type == RIM_TYPEMOUSE && blockSize >= shape.headerSize + sizeof(RAWMOUSE)) {
      RawMouseBlock block;
      // Handles are 32-bit values even in the 64-bit layout; the low half names the device.
      uint64_t handle = shape.handleSize == 8 ? readAt<uint64_t>(bytes + at + 8) : readAt<uintptr_t>(bytes + at + 8);
      block.device = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle));
      block.mouse = readAt<RAWMOUSE>(bytes + at + shape.headerSize);
      each(block, context);
      ++mice;
    }
    UINT padded = (blockSize + shape.alignment - 1) & ~(shape.alignment - 1);
    if (padded > size - at) break;
    at += padded;
  }
  return mice;
}

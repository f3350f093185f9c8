// The blocks GetRawInputBuffer writes: one RAWINPUT after another, each padded to the
// layout's alignment. A 32-bit process on 64-bit Windows gets the 64-bit layout there (a
// header of 24 bytes, with an 8-byte device handle, and 8-byte alignment), while
// GetRawInputData gives it the 32-bit one.
#ifndef API_RAWINPUT_RAWINPUTBLOCKS_H
#define API_RAWINPUT_RAWINPUTBLOCKS_H

#include "RawInputPlatform.h"

enum class RawHeaderLayout {
  Native,     // the process's own RAWINPUTHEADER
  Wide64,     // the 64-bit header in a 32-bit process (WOW64)
};

struct RawMouseBlock {
  HANDLE device;
  RAWMOUSE mouse;
};

// Calls each for every mouse block among the count blocks in bytes (size bytes). Stops at a
// block whose size does not fit what is left or cannot hold its header. Returns the number
// of mouse blocks passed on.
UINT readRawInputBlocks(const unsigned char* bytes, UINT size, UINT count, RawHeaderLayout layout,
                        void (*each)(const RawMouseBlock& block, void* context), void* context);

#endif

#include "RawMouseButtons.h"

namespace rawinput {

const RawButtonBit rawButtonBits[rawButtonBitCount] = {
    {0x0001, 0, true}, {0x0002, 0, false}, {0x0004, 1, true}, {0x0008, 1, false}, {0x0010, 2, true},
    {0x0020, 2, false}, {0x0040, 3, true}, {0x0080, 3, false}, {0x0100, 4, true}, {0x0200, 4, false},
};

}  // namespace rawinput

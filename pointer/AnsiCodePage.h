// The system's ANSI code page, the encoding of registry text read through the "A" functions.
// One platform file provides it: on Windows the active code page through
// MultiByteToWideChar, elsewhere Latin-1.
#ifndef POINTER_ANSICODEPAGE_H
#define POINTER_ANSICODEPAGE_H

#include <stdint.h>

// Converts NUL-terminated ANSI text to UTF-16 units (without terminator). False when the
// text does not convert or needs more than capacity units.
bool ansiToUtf16(const char* text, char16_t* units, uint32_t capacity, uint32_t& count);

#endif

// UTF-16 text as modified UTF-8, the encoding JNI's NewStringUTF takes: every UTF-16 unit on
// its own, so U+0000 becomes C0 80 and a character beyond U+FFFF becomes its two surrogates
// in three bytes each.
#ifndef POINTER_MODIFIEDUTF8_H
#define POINTER_MODIFIEDUTF8_H

#include <stdint.h>

// Encodes count units into out (capacity bytes, at least 1) and terminates it. Stops before
// a unit whose bytes would not fit. Returns the number of bytes written before the terminator.
uint32_t encodeModifiedUtf8(const char16_t* units, uint32_t count, char* out, uint32_t capacity);

#endif

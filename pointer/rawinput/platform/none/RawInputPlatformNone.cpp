// The loader of the ordinary Linux library, which has no Windows libraries to load: binding
// fails, so the Raw Input driver finds no mice and Init returns 0.
#include "RawInputPlatform.h"

HMODULE LoadLibraryA(const char*) { return nullptr; }

FARPROC GetProcAddress(HMODULE, const char*) { return nullptr; }

BOOL FreeLibrary(HMODULE) { return 0; }

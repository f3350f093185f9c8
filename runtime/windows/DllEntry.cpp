// Entry point of our DLLs, which link no C runtime: it runs the static constructors
// when the DLL is loaded and the registered static destructors, in reverse order, when
// it is unloaded or the process ends.
#include <windows.h>

#include "DllLifetime.h"

namespace {

using StaticFunction = void (*)();

// Static objects with destructors register them through atexit during construction;
// a library has only a handful.
constexpr int exitCapacity = 32;
StaticFunction exitFunctions[exitCapacity];
int exitCount = 0;
bool processEnding = false;

}  // namespace

bool processIsEnding() { return processEnding; }

// The linker brackets the .ctors section with these: a -1 word, the constructors, a 0 word.
extern "C" StaticFunction __CTOR_LIST__[];

extern "C" int atexit(StaticFunction function) {
  if (exitCount == exitCapacity) return -1;
  exitFunctions[exitCount++] = function;
  return 0;
}

namespace {

void runConstructors() {
  int count = 0;
  while (__CTOR_LIST__[count + 1] != nullptr) ++count;
  // The compiler emits .ctors entries in reverse; running them from the end keeps source order.
  for (int i = count; i >= 1; --i) __CTOR_LIST__[i]();
}

void runDestructors() {
  while (exitCount > 0) exitFunctions[--exitCount]();
}

}  // namespace

// At DLL_PROCESS_DETACH the reserved argument is non-null when the process ends.
extern "C" BOOL WINAPI runtimeDllEntry(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) runConstructors();
  if (reason == DLL_PROCESS_DETACH) {
    processEnding = reserved != nullptr;
    runDestructors();
  }
  return TRUE;
}

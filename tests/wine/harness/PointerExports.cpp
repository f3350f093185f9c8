#include "PointerExports.h"

namespace {

constexpr const char* pointerClass = "Herdpoint";

}  // namespace

// Argument bytes on 32-bit Windows: the environment and the class, plus one jint or jobject.
PointerExports::PointerExports(JniLibrary& library)
    : init(library.method<InitMethod>(pointerClass, "Init", 8)),
      quit(library.method<QuitMethod>(pointerClass, "Quit", 8)),
      deviceName(library.method<DeviceNameMethod>(pointerClass, "DeviceName", 12)),
      pollEvent(library.method<PollEventMethod>(pointerClass, "PollEvent", 12)) {}

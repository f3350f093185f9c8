/*
 * Looks up a handset library's exports by class and method name and keeps them as typed function
 * pointers. The constructor stores what each lookup returns without testing it. Callers therefore
 * need complete() to be true before they call through the pointers.
 */
#include "HandsetExports.h"

// Each name is both the method looked up and, by its position, the index into buttons: "up" is
// buttons[2]. Reordering the list moves the pointers with it.
const char* const handsetButtonNames[handsetButtonCount] = {
    "a", "b", "up", "down", "left", "right", "one", "two", "minus", "plus", "home"};

namespace {

// Every method takes the environment and the class (8 bytes on 32-bit Windows);
// vibrate takes a jboolean besides, passed as a 4-byte stack slot.
constexpr int plainBytes = 8;
constexpr int vibrateBytes = 12;

}  // namespace

HandsetExports::HandsetExports(JniLibrary& library, const std::string& cls)
    : init(library.method<BooleanMethod>(cls, "init", plainBytes)),
      connect(library.method<BooleanMethod>(cls, "connect", plainBytes)),
      disconnect(library.method<BooleanMethod>(cls, "disconnect", plainBytes)),
      x(library.method<FloatMethod>(cls, "x", plainBytes)),
      y(library.method<FloatMethod>(cls, "y", plainBytes)),
      z(library.method<FloatMethod>(cls, "z", plainBytes)),
      buttons{},
      vibrate(library.method<VibrateMethod>(cls, "vibrate", vibrateBytes)),
      ir1x(library.method<FloatMethod>(cls, "ir1x", plainBytes)),
      ir1y(library.method<FloatMethod>(cls, "ir1y", plainBytes)),
      ir1s(library.method<IntMethod>(cls, "ir1s", plainBytes)),
      ir2x(library.method<FloatMethod>(cls, "ir2x", plainBytes)),
      ir2y(library.method<FloatMethod>(cls, "ir2y", plainBytes)),
      ir2s(library.method<IntMethod>(cls, "ir2s", plainBytes)) {
  for (int i = 0; i < handsetButtonCount; ++i) {
    buttons[i] = library.method<BooleanMethod>(cls, handsetButtonNames[i], plainBytes);
  }
}

bool HandsetExports::complete() const {
  // One missing button is enough to fail, before the single pointers are looked at.
  for (BooleanMethod button : buttons) {
    if (button == nullptr) return false;
  }
  return init && connect && disconnect && x && y && z && vibrate && ir1x && ir1y && ir1s &&
         ir2x && ir2y && ir2s;
}

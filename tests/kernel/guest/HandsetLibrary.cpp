/*
 * Opens a shared library and resolves its exports by name into function pointers, which the
 * class's methods call without a null check, so loaded() has to be tested first.
 */
#include "HandsetLibrary.h"

#include <dlfcn.h>

namespace {

template <typename Function>
bool bind(void* handle, const std::string& javaClass, const char* method, Function& function) {
  // The class name arrives with underscores for dots: "gesture_Handset" and "init" give
  // "Java_gesture_Handset_init".
  std::string name = "Java_" + javaClass + "_" + method;
  function = reinterpret_cast<Function>(dlsym(handle, name.c_str()));
  return function != nullptr;
}

}  // namespace

HandsetLibrary::HandsetLibrary(const std::string& path, const std::string& javaClass) {
  // RTLD_NOW makes an unresolved function fail here instead of at its first call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) return;
  // The chain stops at the first missing export, leaving the later pointers null.
  bool complete = bind(handle_, javaClass, "disconnect", disconnect_) && bind(handle_, javaClass, "x", x_) &&
                  bind(handle_, javaClass, "y", y_) && bind(handle_, javaClass, "z", z_) &&
                  bind(handle_, javaClass, "a", a_) && bind(handle_, javaClass, "home", home_) &&
                  bind(handle_, javaClass, "vibrate", vibrate_) && bind(handle_, javaClass, "ir1x", ir1x_) &&
                  bind(handle_, javaClass, "ir1s", ir1s_);
  // init last: loaded() is true only when every export was found.
  if (complete) bind(handle_, javaClass, "init", init_);
}

HandsetLibrary::~HandsetLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

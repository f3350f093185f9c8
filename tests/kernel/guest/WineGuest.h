// What the guest programs that run Windows programs under Wine share: a path of the machine as
// Wine's Z: drive shows it, and the quiet, dialog-free environment of a prefix.
#ifndef TESTS_KERNEL_GUEST_WINEGUEST_H
#define TESTS_KERNEL_GUEST_WINEGUEST_H

#include <algorithm>
#include <cstdlib>
#include <string>

inline std::string windowsPath(const std::string& path) {
  std::string result = "Z:" + path;
  std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

// No Mono or Gecko installer dialogs, no display, no debug output.
inline void useWinePrefix(const char* prefix) {
  ::setenv("WINEPREFIX", prefix, 1);
  ::setenv("WINEDEBUG", "-all", 1);
  ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
  ::unsetenv("DISPLAY");
}

#endif

// A path of the machine as Wine's Z: drive shows it to a Windows program.
#ifndef TESTS_KERNEL_GUEST_WINEPATH_H
#define TESTS_KERNEL_GUEST_WINEPATH_H

#include <algorithm>
#include <string>

inline std::string windowsPath(const std::string& path) {
  std::string result = "Z:" + path;
  std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

#endif

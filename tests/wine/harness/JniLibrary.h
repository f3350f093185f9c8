// A JNI native library loaded the way a JVM loads it: LoadLibraryA on the file, then
// GetProcAddress under the exact exported name of each native method.
#ifndef TESTS_WINE_HARNESS_JNILIBRARY_H
#define TESTS_WINE_HARNESS_JNILIBRARY_H

#include <windows.h>

#include <string>

// The exported name of a JNI method: "_Java_<cls>_<method>@<argumentBytes>" on 32-bit
// Windows (stdcall decoration), "Java_<cls>_<method>" on 64-bit Windows.
std::string jniExportName(const std::string& cls, const std::string& method, int argumentBytes);

class JniLibrary {
 public:
  explicit JniLibrary(const std::string& path);
  JniLibrary(const JniLibrary&) = delete;
  JniLibrary& operator=(const JniLibrary&) = delete;
  ~JniLibrary();

  bool loaded() const { return module_ != nullptr; }

  // The export of that JNI method, or null; a missing export fails a check.
  template <typename Function>
  Function method(const std::string& cls, const std::string& name, int argumentBytes) {
    return reinterpret_cast<Function>(address(jniExportName(cls, name, argumentBytes)));
  }

  // FreeLibrary; true when it succeeded. The library counts as unloaded either way.
  bool unload();

 private:
  void* address(const std::string& exportName);

  HMODULE module_;
  std::string path_;
};

#endif

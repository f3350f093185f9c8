#include "JniLibrary.h"

#include "Check.h"

std::string jniExportName(const std::string& cls, const std::string& method, int argumentBytes) {
#if defined(_WIN64)
  (void)argumentBytes;
  return "Java_" + cls + "_" + method;
#else
  return "_Java_" + cls + "_" + method + "@" + std::to_string(argumentBytes);
#endif
}

JniLibrary::JniLibrary(const std::string& path) : module_(LoadLibraryA(path.c_str())), path_(path) {
  check(module_ != nullptr, "LoadLibraryA(" + path + ") loads the library");
}

JniLibrary::~JniLibrary() {
  if (module_ != nullptr) FreeLibrary(module_);
}

bool JniLibrary::unload() {
  HMODULE module = module_;
  module_ = nullptr;
  return module != nullptr && FreeLibrary(module) != 0;
}

void* JniLibrary::address(const std::string& exportName) {
  if (module_ == nullptr) return nullptr;
  FARPROC found = GetProcAddress(module_, exportName.c_str());
  check(found != nullptr, path_ + " exports " + exportName);
  return reinterpret_cast<void*>(found);
}

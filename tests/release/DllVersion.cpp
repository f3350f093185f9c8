// Under Wine: reads each DLL's version resource through the Windows version API, as Explorer's
// properties page and installers do, and prints one line per DLL with the fixed file version
// and the ProductVersion string: "1.0.0.0 1.0.0". Exit 1 when a DLL has no readable resource.
//   dll_version.exe <dll>...
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

bool printVersion(const char* dll) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(dll, &handle);
  if (size == 0) {
    std::printf("no version resource (error %lu)\n", GetLastError());
    return false;
  }
  std::vector<char> data(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedLength = 0;
  char* product = nullptr;
  UINT productLength = 0;
  if (!GetFileVersionInfoA(dll, 0, size, data.data()) ||
      !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedLength) ||
      fixedLength < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD ||
      !VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\ProductVersion",
                      reinterpret_cast<void**>(&product), &productLength)) {
    std::printf("unreadable version resource\n");
    return false;
  }
  std::printf("%u.%u.%u.%u %s\n", unsigned{HIWORD(fixed->dwFileVersionMS)}, unsigned{LOWORD(fixed->dwFileVersionMS)},
              unsigned{HIWORD(fixed->dwFileVersionLS)}, unsigned{LOWORD(fixed->dwFileVersionLS)}, product);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dll_version.exe <dll>...\n");
    return 2;
  }
  bool readable = true;
  for (int i = 1; i < argc; ++i) readable = printVersion(argv[i]) && readable;
  return readable ? 0 : 1;
}

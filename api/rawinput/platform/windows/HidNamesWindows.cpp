// The HID strings through the HID class driver. Windows holds mice open for itself, so the
// device is opened with no access at all, which still answers these queries. hid.dll is
// bound by name at its first use, as the Raw Input functions are.
#include <windows.h>

#include "HidNames.h"
#include "DeviceNaming.h"
#include "ModifiedUtf8.h"

namespace {

typedef BOOLEAN(WINAPI* HidStringFunction)(HANDLE device, PVOID buffer, ULONG bufferBytes);

// A USB string descriptor holds 126 UTF-16 units at most.
constexpr ULONG hidStringUnits = 127;

HidStringFunction productString;
HidStringFunction manufacturerString;
bool hidTried;

bool bindHid() {
  if (hidTried) return productString != nullptr && manufacturerString != nullptr;
  hidTried = true;
  HMODULE hid = LoadLibraryA("hid.dll");
  if (hid == nullptr) return false;
  productString = reinterpret_cast<HidStringFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(hid, "HidD_GetProductString")));
  manufacturerString = reinterpret_cast<HidStringFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(hid, "HidD_GetManufacturerString")));
  return productString != nullptr && manufacturerString != nullptr;
}

// The string, terminated within the buffer; its length in units, 0 when there is none.
uint32_t readString(HidStringFunction read, HANDLE device, char16_t (&units)[hidStringUnits]) {
  for (char16_t& unit : units) unit = 0;
  if (!read(device, units, sizeof(char16_t) * (hidStringUnits - 1))) return 0;
  uint32_t length = 0;
  while (length < hidStringUnits - 1 && units[length] != 0) ++length;
  while (length > 0 && units[length - 1] == u' ') --length;
  return length;
}

bool beginsWith(const char16_t* text, uint32_t length, const char16_t* prefix, uint32_t prefixLength) {
  if (prefixLength > length) return false;
  for (uint32_t i = 0; i < prefixLength; ++i) {
    if (text[i] != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool readHidProductName(const char* path, char* name, uint32_t capacity) {
  if (capacity > 0) name[0] = '\0';
  if (capacity < 2 || !bindHid()) return false;
  HANDLE device = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return false;
  char16_t product[hidStringUnits];
  char16_t maker[hidStringUnits];
  uint32_t productLength = readString(productString, device, product);
  uint32_t makerLength = readString(manufacturerString, device, maker);
  CloseHandle(device);
  if (productLength == 0) return false;
  uint32_t written = 0;
  if (makerLength > 0 && !beginsWith(product, productLength, maker, makerLength)) {
    written = encodeModifiedUtf8(maker, makerLength, name, capacity);
    if (written + 2 < capacity) {
      name[written++] = ' ';
      name[written] = '\0';
    }
  }
  encodeModifiedUtf8(product, productLength, name + written, capacity - written);
  return true;
}

// A mouse's name from the registry: the value "DeviceDesc" of the device's key under
// HKEY_LOCAL_MACHINE\System\CurrentControlSet\Enum, found from its raw-input device name.
#include "RawInputBinding.h"
#include "RawInputDriver.h"

namespace rawinput {

namespace {

const char enumKeyPrefix[] = "System\\CurrentControlSet\\Enum\\";
constexpr uint32_t enumKeyPrefixLength = sizeof enumKeyPrefix - 1;  // 30
constexpr uint32_t keyPathCapacity = enumKeyPrefixLength + deviceNameBound;

// The raw-input name starts with a 4-character prefix (\??\ or \\?\) and ends with the
// interface class #{...}; between them is the instance path with '#' for '\'. The instance
// path may hold braces of its own (a Bluetooth HID device's service class), so the key path
// ends at the brace of the last "#{", after the separator; a name without one is instance
// path to its end.
bool buildKeyPath(const char* name, uint32_t length, char (&keyPath)[keyPathCapacity]) {
  uint32_t textLength = 0;
  while (textLength < length && name[textLength] != '\0') ++textLength;
  if (textLength < 4) return false;
  uint32_t end = textLength;
  for (uint32_t i = 4; i + 1 < textLength; ++i) {
    if (name[i] == '#' && name[i + 1] == '{') end = i + 1;
  }
  uint32_t at = 0;
  for (; at < enumKeyPrefixLength; ++at) keyPath[at] = enumKeyPrefix[at];
  for (uint32_t i = 4; i < end; ++i) keyPath[at++] = name[i] == '#' ? '\\' : name[i];
  keyPath[at] = '\0';
  return true;
}

// Reads DeviceDesc into description, terminated; false when there is none that fits.
bool readRegistryDescription(const char* keyPath, char (&description)[descriptionCapacity]) {
  HKEY key = nullptr;
  if (bound.RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  DWORD size = descriptionCapacity;
  LSTATUS status = bound.RegQueryValueExA(key, "DeviceDesc", nullptr, nullptr,
                                          reinterpret_cast<BYTE*>(description), &size);
  bound.RegCloseKey(key);
  if (status != ERROR_SUCCESS) return false;
  // A string value need not have been stored with its terminator: end it where the data ends.
  description[size < descriptionCapacity ? size : descriptionCapacity - 1] = '\0';
  description[descriptionCapacity - 1] = '\0';
  return true;
}

}  // namespace

bool readDeviceName(HANDLE device, char (&name)[deviceNameBound], uint32_t& length) {
  UINT reported = 0;
  if (bound.GetRawInputDeviceInfoA(device, RIDI_DEVICENAME, nullptr, &reported) ==
      static_cast<UINT>(-1)) {
    return false;
  }
  if (reported >= deviceNameBound) return false;
  UINT size = reported;
  if (bound.GetRawInputDeviceInfoA(device, RIDI_DEVICENAME, name, &size) ==
      static_cast<UINT>(-1)) {
    return false;
  }
  name[reported] = '\0';
  length = reported;
  return true;
}

void readDeviceDescription(char* name, uint32_t capacity, const RAWINPUTDEVICELIST& entry) {
  name[0] = '\0';
  if (capacity <= sizeof defaultDeviceName) return;
  copyText(name, capacity, defaultDeviceName);

  char deviceName[deviceNameBound];
  uint32_t length = 0;
  if (!readDeviceName(entry.hDevice, deviceName, length)) return;
  char keyPath[keyPathCapacity];
  if (!buildKeyPath(deviceName, length, keyPath)) return;
  char description[descriptionCapacity];
  if (!readRegistryDescription(keyPath, description)) return;
  nameFromDescription(description, name, capacity);
}

}  // namespace rawinput

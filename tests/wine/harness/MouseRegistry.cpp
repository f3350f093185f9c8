#include "MouseRegistry.h"

#include <windows.h>
#include <setupapi.h>

#include <algorithm>

namespace {

// GUID_DEVINTERFACE_MOUSE.
const GUID mouseInterfaceClass = {0x378de44c, 0x56ef, 0x11d1, {0xbc, 0x8c, 0x00, 0xa0, 0xc9, 0x14, 0x05, 0xdd}};

std::string deviceDescription(const std::string& instanceId) {
  const std::string keyPath = "System\\CurrentControlSet\\Enum\\" + instanceId;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  char value[512] = {};
  DWORD size = sizeof value - 1;
  LONG result = RegQueryValueExA(key, "DeviceDesc", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : std::string();
}

}  // namespace

namespace {

std::vector<RAWINPUTDEVICELIST> rawInputMice() {
  UINT count = 0;
  if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0) return {};
  std::vector<RAWINPUTDEVICELIST> list(count);
  UINT read = GetRawInputDeviceList(list.data(), &count, sizeof(RAWINPUTDEVICELIST));
  if (read == static_cast<UINT>(-1)) return {};
  list.resize(read);
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const RAWINPUTDEVICELIST& entry) { return entry.dwType != RIM_TYPEMOUSE; }),
             list.end());
  return list;
}

}  // namespace

int rawInputMouseCount() { return static_cast<int>(rawInputMice().size()); }

std::vector<std::string> rawInputMouseNames() {
  std::vector<std::string> names;
  for (const RAWINPUTDEVICELIST& entry : rawInputMice()) {
    UINT length = 0;
    GetRawInputDeviceInfoA(entry.hDevice, RIDI_DEVICENAME, nullptr, &length);
    std::string name(length, '\0');
    if (length == 0 || GetRawInputDeviceInfoA(entry.hDevice, RIDI_DEVICENAME, &name[0], &length) ==
                           static_cast<UINT>(-1)) {
      name.clear();
    }
    names.push_back(name.c_str());
  }
  return names;
}

std::vector<std::string> registryMouseDescriptions() {
  std::vector<std::string> descriptions;
  HDEVINFO set = SetupDiGetClassDevsA(&mouseInterfaceClass, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return descriptions;
  SP_DEVICE_INTERFACE_DATA interfaceData = {};
  interfaceData.cbSize = sizeof interfaceData;
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &mouseInterfaceClass, index, &interfaceData);
       ++index) {
    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof device;
    char detailBuffer[1024] = {};
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(detailBuffer);
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    char instanceId[512] = {};
    if (SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, detail, sizeof detailBuffer, nullptr, &device) &&
        SetupDiGetDeviceInstanceIdA(set, &device, instanceId, sizeof instanceId, nullptr)) {
      descriptions.push_back(deviceDescription(instanceId));
    } else {
      descriptions.push_back("");
    }
  }
  SetupDiDestroyDeviceInfoList(set);
  return descriptions;
}

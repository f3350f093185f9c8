/*
 * Walks the present HID interfaces through SetupAPI and collects their device paths, which
 * isWiiRemotePath() then matches by vendor and product text. If the device set cannot be opened
 * the list is empty, the same result as having no devices.
 */
#include "HidInterfaces.h"

#include <windows.h>
#include <setupapi.h>

#include <algorithm>
#include <cctype>

namespace {

// GUID_DEVINTERFACE_HID, the interface class of HID devices.
const GUID hidInterfaceClass = {0x4d1e55b2, 0xf16f, 0x11cf, {0x88, 0xcb, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF.
std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::vector<std::string> presentHidInterfacePaths() {
  std::vector<std::string> paths;
  HDEVINFO set = SetupDiGetClassDevsA(&hidInterfaceClass, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return paths;
  SP_DEVICE_INTERFACE_DATA interfaceData = {};
  interfaceData.cbSize = sizeof interfaceData;
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &hidInterfaceClass, index, &interfaceData);
       ++index) {
    DWORD required = 0;
    // This call is expected to fail; it is made only to learn the size needed.
    SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, nullptr, 0, &required, nullptr);
    // The minimum leaves room to write cbSize even if required is still 0.
    std::vector<char> buffer(std::max<DWORD>(required, sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
    // SetupAPI wants the size of the fixed structure here, not that of the buffer.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, detail, static_cast<DWORD>(buffer.size()),
                                         nullptr, nullptr)) {
      paths.push_back(detail->DevicePath);
    }
  }
  SetupDiDestroyDeviceInfoList(set);
  return paths;
}

bool isWiiRemotePath(const std::string& devicePath) {
  std::string path = lowercase(devicePath);
  return path.find("vid_057e&pid_0306") != std::string::npos || path.find("vid_057e&pid_0330") != std::string::npos;
}

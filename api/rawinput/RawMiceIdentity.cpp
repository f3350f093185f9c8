// What a raw-input mouse is: its device path, vendor and product read from it, and its name
// from the HID strings or, failing them, from the registry description with vendor and
// product added, since most descriptions are the generic "HID-compliant mouse".
#include "DeviceNaming.h"
#include "HidNames.h"
#include "RawInputBinding.h"
#include "RawInputDriver.h"
#include "RawMice.h"

using namespace rawinput;

namespace {

RAWINPUTDEVICELIST sought;
bool found;

void match(const RAWINPUTDEVICELIST& entry) {
  if (entry.hDevice == sought.hDevice) {
    sought = entry;
    found = true;
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool startsWithAnyCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    char c = *text >= 'a' && *text <= 'z' ? static_cast<char>(*text - 'a' + 'A') : *text;
    if (c != *prefix) return false;
  }
  return true;
}

// The value of `digits` hex digits after the first marker in path, its last four digits
// taken; -1 when there is none.
// Every marker is four characters long.
int32_t hexAfter(const char* path, const char* marker, int digits) {
  constexpr uint32_t markerLength = 4;
  for (const char* at = path; *at != '\0'; ++at) {
    if (!startsWithAnyCase(at, marker)) continue;
    int32_t value = 0;
    for (int i = 0; i < digits; ++i) {
      int digit = hexDigit(at[markerLength + i]);
      if (digit < 0) return -1;
      value = (value << 4) | digit;
    }
    return value & 0xFFFF;
  }
  return -1;
}

// Appends " (VVVV:PPPP)" to name.
void appendVendorProduct(char* name, uint32_t capacity, const MouseIdentity& id) {
  const char digits[] = "0123456789ABCDEF";
  char suffix[] = " (0000:0000)";
  for (int i = 0; i < 4; ++i) {
    suffix[2 + i] = digits[(id.vendor >> (12 - 4 * i)) & 0xF];
    suffix[7 + i] = digits[(id.product >> (12 - 4 * i)) & 0xF];
  }
  uint32_t end = 0;
  while (end + 1 < capacity && name[end] != '\0') ++end;
  copyText(name + end, capacity - end, suffix);
}

}  // namespace

// USB and most devices: VID_046D&PID_C077. Bluetooth HID: {00001124-...}_VID&0002046D_PID&B016,
// where the first four digits say whose numbering the vendor follows.
MouseIdentity identityFromPath(const char* path) {
  MouseIdentity identity = {};
  int32_t vendor = hexAfter(path, "VID_", 4);
  int32_t product = hexAfter(path, "PID_", 4);
  bool bluetooth = false;
  if (vendor < 0) {
    vendor = hexAfter(path, "VID&", 8);
    product = hexAfter(path, "PID&", 4);
    bluetooth = vendor >= 0;
  }
  if (vendor < 0 || product < 0) return identity;
  identity.bus = bluetooth ? 5 : 3;
  identity.vendor = vendor;
  identity.product = product;
  return identity;
}

bool rawDevicePresent(HANDLE device) {
  UINT size = 0;
  return bound.GetRawInputDeviceInfoA(device, RIDI_DEVICEINFO, nullptr, &size) != static_cast<UINT>(-1);
}

bool describeRawMouse(HANDLE device, RawMouseDescription& description) {
  description = RawMouseDescription{};
  sought = RAWINPUTDEVICELIST{};
  sought.hDevice = device;
  found = false;
  listRawInputDevices(match);
  // A device gone before its input was read (the buffer is read before the device changes
  // waiting behind it) still gets a mouse, so that its last packets and its removal arrive.
  if (!found) {
    copyText(description.name, sizeof description.name, defaultDeviceName);
    return true;
  }
  if (!acceptDevice(sought)) return false;

  char path[deviceNameBound];
  uint32_t length = 0;
  if (!readDeviceName(device, path, length)) return false;
  uint32_t i = 0;
  for (; path[i] != '\0' && i + 1 < sizeof description.path; ++i) {
    char c = path[i];
    description.path[i] = c >= 0x20 && c <= 0x7E ? c : '?';
  }
  description.path[i] = '\0';
  description.identity = identityFromPath(description.path);

  if (readHidProductName(path, description.name, sizeof description.name)) return true;
  readDeviceDescription(description.name, sizeof description.name, sought);
  if (description.identity.bus != 0) appendVendorProduct(description.name, sizeof description.name, description.identity);
  return true;
}

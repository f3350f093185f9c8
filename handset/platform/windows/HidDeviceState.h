// One open HID device on Windows: the device handle, the manual-reset event that signals the
// completion of its transfers, and the one overlapped record every read and write uses.
#ifndef HANDSET_PLATFORM_WINDOWS_HIDDEVICESTATE_H
#define HANDSET_PLATFORM_WINDOWS_HIDDEVICESTATE_H

#include "HidPlatform.h"

struct HidDevice {
  HidDevice()
      : deviceHandle(nullptr), completionEvent(nullptr), opened(false), recordBusy(false), writeForm(WriteOwnLength) {}
  HidDevice(const HidDevice&) = delete;
  HidDevice& operator=(const HidDevice&) = delete;

  HANDLE deviceHandle;
  HANDLE completionEvent;
  OVERLAPPED overlapped;  // first set when an interface is opened
  bool opened;
  // A transfer the platform refused to cancel still holds the overlapped record.
  bool recordBusy;
  // How output reports reach this device: WriteFile at their own length, or, on stacks that
  // refuse that, HidD_SetOutputReport or WriteFile of the padded report; kept once one worked.
  enum WriteForm : std::uint8_t { WriteOwnLength, WriteSetOutputReport, WritePadded };
  WriteForm writeForm;
};

#endif

// One open HID device on Windows: the device handle, the manual-reset event that signals the
// completion of its transfers, the one overlapped record every read and write uses, and the
// event by which hidClose on another thread ends a read that waits.
#ifndef HANDSET_PLATFORM_WINDOWS_HIDDEVICESTATE_H
#define HANDSET_PLATFORM_WINDOWS_HIDDEVICESTATE_H

#include <atomic>

#include "HidPlatform.h"

struct HidDevice {
  HidDevice()
      : deviceHandle(nullptr),
        completionEvent(nullptr),
        closeEvent(nullptr),
        opened(false),
        closing(false),
        transfers(0),
        recordBusy(false),
        writeForm(WriteOwnLength) {}
  HidDevice(const HidDevice&) = delete;
  HidDevice& operator=(const HidDevice&) = delete;

  HANDLE deviceHandle;
  HANDLE completionEvent;
  HANDLE closeEvent;  // set by hidClose; a waiting read wakes on it
  OVERLAPPED overlapped;  // first set when an interface is opened
  std::atomic<bool> opened;
  std::atomic<bool> closing;
  // Reads and writes under way: hidClose releases the handles only after they have left.
  std::atomic<int> transfers;
  // A transfer the platform refused to cancel still holds the overlapped record.
  bool recordBusy;
  // How output reports reach this device: WriteFile at their own length, or, on stacks that
  // refuse that, HidD_SetOutputReport or WriteFile of the padded report; kept once one worked.
  enum WriteForm : std::uint8_t { WriteOwnLength, WriteSetOutputReport, WritePadded };
  WriteForm writeForm;
};

#endif

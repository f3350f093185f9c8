// One open HID device on Linux: its hidraw node, an eventfd that hidClose signals to end a
// read another thread waits in, the epoll set a read waits in for either, and the output
// report lengths from its report descriptor.
#ifndef HANDSET_PLATFORM_HIDRAW_HIDDEVICESTATE_H
#define HANDSET_PLATFORM_HIDRAW_HIDDEVICESTATE_H

#include <atomic>

#include "OutputReportLengths.h"

struct HidDevice {
  HidDevice() = default;
  HidDevice(const HidDevice&) = delete;
  HidDevice& operator=(const HidDevice&) = delete;

  int fd = -1;
  int wakeFd = -1;
  int waitFd = -1;
  std::atomic<bool> opened{false};
  std::atomic<bool> closing{false};
  std::atomic<int> readers{0};  // reads under way; hidClose releases the files after them
  OutputReportLengths outputLengths;
};

#endif

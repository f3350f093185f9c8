// Opening and releasing for the HID link over hidraw: devices opened for reading and
// writing beside any other program that holds them, their identifiers from HIDIOCGRAWINFO
// and their output report lengths from the report descriptor; completion events as flags.
#include <cstdlib>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "HidrawObjects.h"

namespace {

char processHeap;

void readOutputReportLengths(int fd, OutputReportLengths& lengths) {
  int size = 0;
  hidraw_report_descriptor descriptor;
  descriptor.size = 0;
  if (ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
    descriptor.size = static_cast<__u32>(size);
    if (ioctl(fd, HIDIOCGRDESC, &descriptor) != 0) descriptor.size = 0;
  }
  parseOutputReportLengths(descriptor.value, descriptor.size, lengths);
}

}  // namespace

extern "C" {

HANDLE CreateFileA(LPCSTR path, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, HANDLE) {
  int fd = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return INVALID_HANDLE_VALUE;
  HidrawObject* device = newHidrawObject(HidrawDevice);
  if (device == nullptr) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  device->fd = fd;
  readOutputReportLengths(fd, device->outputLengths);
  return hidrawHandle(device);
}

BOOLEAN HidD_GetAttributes(HANDLE deviceHandle, HIDD_ATTRIBUTES* attributes) {
  HidrawObject* device = findHidrawObject(deviceHandle, HidrawDevice);
  hidraw_devinfo info;
  if (device == nullptr || ioctl(device->fd, HIDIOCGRAWINFO, &info) != 0) return FALSE;
  attributes->VendorID = static_cast<USHORT>(info.vendor);
  attributes->ProductID = static_cast<USHORT>(info.product);
  attributes->VersionNumber = 0;
  return TRUE;
}

HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL, BOOL initialState, LPCSTR) {
  HidrawObject* event = newHidrawObject(HidrawEvent);
  if (event == nullptr) return nullptr;
  event->signalled = initialState != FALSE;
  return hidrawHandle(event);
}

BOOL CloseHandle(HANDLE handle) {
  if (HidrawObject* device = findHidrawObject(handle, HidrawDevice)) {
    bool closed = ::close(device->fd) == 0;
    freeHidrawObject(device);
    return closed ? TRUE : FALSE;
  }
  if (HidrawObject* event = findHidrawObject(handle, HidrawEvent)) {
    freeHidrawObject(event);
    return TRUE;
  }
  return FALSE;
}

HANDLE GetProcessHeap() { return &processHeap; }
void* HeapAlloc(HANDLE, DWORD, SIZE_T bytes) { return std::malloc(bytes); }
BOOL HeapFree(HANDLE, DWORD, void* memory) {
  std::free(memory);
  return TRUE;
}

}  // extern "C"

// What the HID link's handles stand for on hidraw: device lists, open devices and
// completion events, kept in a small static table. A handle is the address of its entry.
#ifndef HANDSET_PLATFORM_HIDRAW_HIDRAWOBJECTS_H
#define HANDSET_PLATFORM_HIDRAW_HIDRAWOBJECTS_H

#include "HidPlatform.h"
#include "OutputReportLengths.h"

enum HidrawKind : std::uint8_t { HidrawFree, HidrawList, HidrawDevice, HidrawEvent };

// The hidraw numbers present when a list was taken, lowest first.
constexpr int hidrawListCapacity = 64;

struct HidrawObject {
  HidrawKind kind;
  // HidrawList
  int numbers[hidrawListCapacity];
  int count;
  // HidrawDevice: the open file, its output report lengths and the read it has started.
  int fd;
  OutputReportLengths outputLengths;
  bool readPending;
  std::uint8_t* readBuffer;
  DWORD readLength;
  OVERLAPPED* readOverlapped;
  // HidrawEvent
  bool signalled;
};

// A free entry, cleared and given the kind, or null when the table is full.
HidrawObject* newHidrawObject(HidrawKind kind);
// The entry a handle stands for when it is in use with that kind, otherwise null.
HidrawObject* findHidrawObject(HANDLE handle, HidrawKind kind);
void freeHidrawObject(HidrawObject* object);
// The device whose pending read signals that event, or null.
HidrawObject* findPendingRead(HANDLE eventHandle);
HANDLE hidrawHandle(HidrawObject* object);

// The last-error value that GetLastError gives: set by a call that fails, as on Windows.
void setHidrawLastError(DWORD error);
DWORD hidrawLastError();

// Delivers a read that has data waiting: up to the requested length is read into the
// caller's buffer, the rest of it zero-filled as a HID report of the full length, the
// request marked complete and its event signalled. False when nothing could be read,
// with errno telling why (EAGAIN: nothing waiting yet).
bool completeHidrawRead(HidrawObject& device);

#endif

// The mice of the one native session of a Windows process, as Raw Input shows them: devices
// reported added when they are found (listed at start, announced by WM_INPUT_DEVICE_CHANGE,
// or first heard from), their packets, their removal, all kept in the order they happened
// until the next collection writes them as records (MiceRecords.h).
//
// Packets without a device handle (precision touchpads, injected input, a remote session)
// come from one mouse of their own, the "System pointer", added at its first packet.
//
// A device that comes back gets a new handle, and with it a new id and an added record; its
// path is the same, so the program can recognise it by that. Its old handle's removal comes
// first, as soon as the new handle is seen, however late Windows announces it.
//
// The caller holds the session's lock around every call.
#ifndef API_RAWINPUT_RAWMICE_H
#define API_RAWINPUT_RAWMICE_H

#include "MousePacket.h"
#include "RawInputPlatform.h"
#include "RecordWriter.h"

constexpr int rawMouseCapacity = 32;
// Records waiting for a collection; beyond it packets are merged or dropped (see rawMouseInput).
constexpr int rawPendingCapacity = 4096;
constexpr uint32_t rawTextCapacity = 800;

extern const char systemPointerName[];

struct RawMouseDescription {
  MouseIdentity identity;  // bus (3 USB, 5 Bluetooth, 0 unknown), vendor, product
  char name[rawTextCapacity];  // modified UTF-8
  char path[rawTextCapacity];  // the raw-input device name, printable ASCII
};

// The description of a raw-input mouse; false when the device is no mouse to report (not a
// mouse, or the Remote Desktop's virtual mouse). A device no longer listed is described as
// "Unidentified input device" without path or identity. Defined with the platform's identity
// sources.
bool describeRawMouse(HANDLE device, RawMouseDescription& description);

// Whether the handle still names a device.
bool rawDevicePresent(HANDLE device);

// Vendor and product from a raw-input device path (VID_xxxx&PID_xxxx, or Bluetooth's
// VID&ssssxxxx_PID&xxxx), with the bus they imply; all zero when the path names none.
MouseIdentity identityFromPath(const char* path);

// Forgets every mouse and every waiting record.
void resetRawMice();

// A device arrived, or was listed: reported added unless it is known or no mouse.
void rawMouseArrived(HANDLE device);
// The device went away: its removal follows its last packet.
void rawMouseRemoved(HANDLE device);
// One packet of the device (null: the system pointer). A device not yet known is looked up
// first. With the queue full, relative motion merges into the mouse's latest waiting packet,
// and a packet with a button change or an absolute position makes room by merging the oldest
// pair of neighbouring packets of one mouse whose later one is motion alone; only when no
// such pair is left is the packet dropped, and the mouse's next packet carries PacketAfterLoss.
void rawMouseInput(HANDLE device, const RAWMOUSE& mouse, int64_t timeNanos);

// Every mouse whose handle names no device any more is removed: what a session that did not
// hold the registration missed.
void rawMiceRemoveGone();

// The session lost its input to another registration (held false) or got it back.
void rawCaptureChanged(bool held, int64_t timeNanos);

bool rawMicePending();
// The count of waiting records, for readers that hold no lock (MiceRing::publishedCount).
const int32_t* rawMiceWaitingCount();
// Writes waiting records while they fit; the mice whose removal a previous call wrote are
// forgotten first.
int32_t writeRawMice(RecordWriter& writer);

// The packets dropped since the session started, over all mice.
uint32_t rawMiceDropped();

// The name and path of a mouse reported added and not yet reported removed before the last
// collection; null for any other id.
const char* rawMouseName(int32_t id);
const char* rawMousePath(int32_t id);

#endif

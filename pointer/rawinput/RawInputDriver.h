// The Raw Input driver: every mouse reported separately through Windows Raw Input. This
// header joins the driver's files, all in namespace rawinput, with their state in one
// record (DriverState); the rest of the library sees only rawinput::driver.
#ifndef POINTER_RAWINPUT_RAWINPUTDRIVER_H
#define POINTER_RAWINPUT_RAWINPUTDRIVER_H

#include "DeviceNaming.h"
#include "EventRing.h"
#include "PointerDriver.h"
#include "RawInputPlatform.h"

namespace rawinput {

extern const PointerDriver driver;

// The device table.
constexpr int32_t deviceTableSize = 32;

struct DeviceSlot {
  HANDLE handle;  // zero once the unplug probe found the device gone
  char name[deviceNameCapacity];
};

// The probe forgets a slot's handle on the polling thread while a shared session's capture
// thread may be looking packets up (findSlot): after Init the handle is read and cleared
// only through these two.
inline HANDLE slotHandle(const DeviceSlot& slot) { return __atomic_load_n(&slot.handle, __ATOMIC_ACQUIRE); }
inline void forgetSlotHandle(DeviceSlot& slot) { __atomic_store_n(&slot.handle, nullptr, __ATOMIC_RELEASE); }

// Lists the raw-input devices and gives each accepted mouse a slot, in list order.
void listDevices();
// Passes each entry of the platform's device list to each, in list order.
void listRawInputDevices(void (*each)(const RAWINPUTDEVICELIST& entry));
void addDevice(const RAWINPUTDEVICELIST& entry);
bool acceptDevice(const RAWINPUTDEVICELIST& entry);

// Device names and descriptions. Names longer than the bound count as a failed query.
constexpr uint32_t deviceNameBound = 1024;  // characters, terminator included
// Reads the device's raw-input name into name and its reported length (characters with the
// terminator) into length; the text is terminated within the buffer.
bool readDeviceName(HANDLE device, char (&name)[deviceNameBound], uint32_t& length);
// Fills name (capacity bytes) from the device's registry description, or the default.
void readDeviceDescription(char* name, uint32_t capacity, const RAWINPUTDEVICELIST& entry);

// The capture window.
bool setUpCapture();
void releaseCapture();
// Removes the mouse raw-input registration; the result is not examined.
void removeRegistration();
// Registers the capture window for mouse raw input; false when Windows refuses.
bool registerCaptureWindow();

// Sharing herdinput's capture (MiceShare.h). Joins its session when one runs in the process;
// leaving says whether the driver had joined. Each poll follows the session: once it has
// stopped the capture window is registered again, and one started after Init (which took the
// registration) is joined, looked for every 64 polls.
bool joinMiceSession();
bool leaveMiceSession();
void followMiceSession();
void pumpMessages(HWND window);
LRESULT CALLBACK captureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Packets: one WM_INPUT packet read and turned into queued events.
void readRawInput(HRAWINPUT input);
void translateMouse(const RAWINPUT& packet);

// What the library's unload (FreeLibrary without quit) undoes: the ring's lock, a kernel32
// object. The window, its class and the raw-input registration are user32's, which must not be
// called under the loader lock the unload holds; they stay. At the end of the process
// nothing is undone.
void releaseAtUnload();

// The unplug probe.
int32_t probeUnplug(PointerEvent* event);

// Everything the driver holds between its calls.
struct DriverState {
  DeviceSlot devices[deviceTableSize];  // the accepted mice, in the order of the device list
  int32_t deviceCount = 0;
  HWND captureWindow = nullptr;
  ATOM classAtom = 0;
  uint32_t probeCursor = 0;  // the slot the unplug probe looked at last
  EventRing events;
};

// The one record, reached inline: the packet path asks for it several times a packet.
extern DriverState driverState;
inline DriverState& state() { return driverState; }

}  // namespace rawinput

#endif

// The Windows session's logic over the simulated Raw Input world: what one capture round
// makes of packets, device changes and batches, as the records a collection writes.
#include "RawMiceFixture.h"

using namespace rawinput;
using namespace rawmicetest;

namespace {

TEST_F(RawMiceTest, TheWindowIsRegisteredForMiceInTheBackgroundWithDeviceNotificationsAndLeavesNothing) {
  open();
  ASSERT_EQ(rawsim::rawInputRegistrations().size(), 1u);
  RAWINPUTDEVICE registration = rawsim::rawInputRegistrations()[0];
  EXPECT_EQ(registration.usUsagePage, 1);
  EXPECT_EQ(registration.usUsage, 2);
  EXPECT_EQ(registration.dwFlags, static_cast<DWORD>(RIDEV_INPUTSINK | RIDEV_DEVNOTIFY));
  EXPECT_EQ(rawsim::windows().at(0).parent, HWND_MESSAGE);
  closeCaptureWindow();
  bound.DeleteCriticalSection(&rawMiceLock);
  EXPECT_EQ(rawsim::leftovers(), "");
  bound.InitializeCriticalSection(&rawMiceLock);
}

TEST_F(RawMiceTest, AFailingRegistrationLeavesNoWindowOrClass) {
  rawsim::failCalls("RegisterRawInputDevices");
  EXPECT_FALSE(openCaptureWindow());
  EXPECT_EQ(rawsim::windowCount(), 0);
  EXPECT_EQ(rawsim::windowClassCount(), 0);
}

TEST_F(RawMiceTest, AListedMouseIsAddedWithVendorProductAndItsDescriptionTellingItApart) {
  HANDLE mouse = rawsim::addMouse(usbMouse);
  rawsim::setDeviceDescription(usbMouseKey, "HID-compliant mouse");
  rawsim::addKeyboard("\\\\?\\HID#VID_1111&PID_2222#1#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}");
  rawMouseArrived(mouse);
  rawMouseArrived(mouse);  // a second announcement of the same handle adds nothing
  std::vector<Record> records = collect();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, RecordAdded);
  EXPECT_EQ(records[0].bus, 3);
  EXPECT_EQ(records[0].vendor, 0x046D);
  EXPECT_EQ(records[0].product, 0xC077);
  EXPECT_EQ(records[0].maxX, 65535);
  EXPECT_STREQ(rawMouseName(records[0].mouse), "HID-compliant mouse (046D:C077)");
  EXPECT_STREQ(rawMousePath(records[0].mouse), usbMouse);
}

TEST_F(RawMiceTest, IdentityFromThePathsWindowsGives) {
  struct Case {
    const char* path;
    MouseIdentity identity;
  } cases[] = {
      {usbMouse, {3, 0x046D, 0xC077, 0}},
      {otherMouse, {3, 0x1532, 0x0084, 0}},
      {"\\\\?\\HID#{00001124-0000-1000-8000-00805f9b34fb}_VID&0002046d_PID&b016&Col01#9&3e&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}",
       {5, 0x046D, 0xB016, 0}},
      {"\\\\?\\ACPI#PNP0F13#4&22f5829e&0#{378de44c-56ef-11d1-bc8c-00a0c91405dd}", {0, 0, 0, 0}},
      {"\\\\?\\HID#VID_12G4&PID_0001#1#{x}", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    MouseIdentity identity = identityFromPath(c.path);
    EXPECT_EQ(identity.bus, c.identity.bus) << c.path;
    EXPECT_EQ(identity.vendor, c.identity.vendor) << c.path;
    EXPECT_EQ(identity.product, c.identity.product) << c.path;
  }
}

TEST_F(RawMiceTest, TheRemoteDesktopMouseAndDevicesThatAreNoMiceAreNotAdded) {
  HANDLE remote = rawsim::addMouse("\\\\?\\Root#RDP_MOU#0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}");
  HANDLE keyboard = rawsim::addKeyboard("\\\\?\\HID#VID_1111&PID_2222#1#{884b96c3}");
  rawMouseArrived(remote);
  rawMouseArrived(keyboard);
  rawMouseInput(remote, rawsim::relativeMotion(1, 1), 0);
  EXPECT_TRUE(collect().empty());
}

TEST_F(RawMiceTest, OnePacketIsOneRecordWithBothAxesButtonsAndBothWheels) {
  struct Case {
    const char* what;
    RAWMOUSE raw;
    int32_t dx, dy, wheel, horizontalWheel;
    uint32_t buttons, changed, flags;
    int32_t absoluteX, absoluteY;
  };
  auto with = [](RAWMOUSE raw, USHORT flags, USHORT data) {
    raw.usButtonFlags = flags;
    raw.usButtonData = data;
    return raw;
  };
  const Case cases[] = {
      {"motion on both axes and a press", with(rawsim::relativeMotion(5, -3), 0x0001, 0), 5, -3, 0, 0, 1, 1, 0, 0, 0},
      {"the release", rawsim::buttons(0x0002), 0, 0, 0, 0, 0, 1, 0, 0, 0},
      {"right and side buttons down", rawsim::buttons(0x0004 | 0x0040 | 0x0100), 0, 0, 0, 0, 0x1A, 0x1A, 0, 0, 0},
      {"both up again", rawsim::buttons(0x0008 | 0x0080 | 0x0200), 0, 0, 0, 0, 0, 0x1A, 0, 0, 0},
      {"two wheel steps back", rawsim::buttons(RI_MOUSE_WHEEL, static_cast<USHORT>(-240)), 0, 0, -2, 0, 0, 0, 0, 0, 0},
      {"one horizontal step right", rawsim::buttons(RI_MOUSE_HWHEEL, 120), 0, 0, 0, 1, 0, 0, 0, 0, 0},
      {"half a step gives none yet", rawsim::buttons(RI_MOUSE_WHEEL, 60), 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"the other half completes it", rawsim::buttons(RI_MOUSE_WHEEL, 60), 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {"absolute on the primary monitor", rawsim::absolutePosition(65535, 0), 0, 0, 0, 0, 0, 0,
       PacketAbsoluteX | PacketAbsoluteY, 65535, 0},
      {"absolute over the virtual desktop", rawsim::absolutePosition(32768, 16384, MOUSE_VIRTUAL_DESKTOP), 0, 0, 0, 0,
       0, 0, PacketAbsoluteX | PacketAbsoluteY | PacketVirtualDesktop, 32768, 16384},
  };
  HANDLE mouse = rawsim::addMouse(usbMouse);
  rawMouseArrived(mouse);
  ASSERT_EQ(collect().size(), 1u);
  for (const Case& c : cases) {
    rawMouseInput(mouse, c.raw, 1);
    std::vector<Record> records = collect();
    if (c.dx == 0 && c.dy == 0 && c.wheel == 0 && c.horizontalWheel == 0 && c.changed == 0 && c.flags == 0) {
      EXPECT_TRUE(records.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(records.size(), 1u) << c.what;
    const Record& r = records[0];
    EXPECT_EQ(r.kind, RecordPacket) << c.what;
    EXPECT_EQ(r.dx, c.dx) << c.what;
    EXPECT_EQ(r.dy, c.dy) << c.what;
    EXPECT_EQ(r.wheel, c.wheel) << c.what;
    EXPECT_EQ(r.horizontalWheel, c.horizontalWheel) << c.what;
    EXPECT_EQ(r.buttons, c.buttons) << c.what;
    EXPECT_EQ(r.changed, c.changed) << c.what;
    EXPECT_EQ(r.flags, c.flags) << c.what;
    EXPECT_EQ(r.absoluteX, c.absoluteX) << c.what;
    EXPECT_EQ(r.absoluteY, c.absoluteY) << c.what;
  }
}

TEST_F(RawMiceTest, PacketsWithoutADeviceComeFromOneSystemPointer) {
  open();
  HANDLE mouse = rawsim::addMouse(usbMouse);
  ASSERT_EQ(round().size(), 1u);
  rawsim::postMouse(nullptr, rawsim::relativeMotion(2, 0));
  rawsim::postMouse(mouse, rawsim::relativeMotion(0, 7));
  rawsim::postMouse(nullptr, rawsim::buttons(0x0001));
  std::vector<Record> records = round();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].kind, RecordAdded);
  int32_t system = records[0].mouse;
  EXPECT_STREQ(rawMouseName(system), systemPointerName);
  EXPECT_STREQ(rawMousePath(system), "");
  EXPECT_EQ(records[0].vendor, 0);
  EXPECT_EQ(records[1].mouse, system);
  EXPECT_EQ(records[1].dx, 2);
  EXPECT_NE(records[2].mouse, system);
  EXPECT_EQ(records[2].dy, 7);
  EXPECT_EQ(records[3].mouse, system);
  EXPECT_EQ(records[3].changed, 1u);
  closeCaptureWindow();
}

TEST_F(RawMiceTest, MiceThatArriveAndGoAreAddedAndRemovedAfterTheirLastPacket) {
  open();
  HANDLE mouse = rawsim::addMouse(usbMouse);
  std::vector<Record> arrival = round();
  ASSERT_EQ(arrival.size(), 1u);
  EXPECT_EQ(arrival[0].kind, RecordAdded);
  int32_t id = arrival[0].mouse;
  rawsim::postMouse(mouse, rawsim::buttons(0x0002));
  rawsim::unplug(mouse);
  std::vector<Record> removal = round();
  ASSERT_EQ(removal.size(), 2u);
  EXPECT_EQ(removal[0].kind, RecordPacket);
  EXPECT_EQ(removal[1].kind, RecordRemoved);
  EXPECT_EQ(removal[1].mouse, id);
  // Named until the next collection, forgotten after it.
  EXPECT_STREQ(rawMousePath(id), usbMouse);
  EXPECT_TRUE(round().empty());
  EXPECT_EQ(rawMousePath(id), nullptr);
  closeCaptureWindow();
}

// A round reads the buffered input before the device changes waiting behind it, so the
// packets of the new handle come before Windows announces the removal of the old one; the
// old one is removed first all the same, so that the program can give the mouse its place.
TEST_F(RawMiceTest, AMouseThatComesBackUnderANewHandleIsRemovedUnderItsOldOneFirst) {
  open();
  HANDLE mouse = rawsim::addMouse(usbMouse);
  HANDLE stays = rawsim::addMouse(otherMouse);
  std::vector<Record> first = round();
  ASSERT_EQ(first.size(), 2u);
  int32_t before = first[0].mouse;
  HANDLE again = rawsim::reconnect(mouse);
  ASSERT_NE(again, mouse);
  rawsim::postMouse(again, rawsim::relativeMotion(1, 0));
  rawsim::postMouse(stays, rawsim::relativeMotion(0, 1));
  std::vector<Record> records = round();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].kind, RecordRemoved);
  EXPECT_EQ(records[0].mouse, before);
  EXPECT_EQ(records[1].kind, RecordAdded);
  int32_t after = records[1].mouse;
  EXPECT_NE(after, before);
  EXPECT_STREQ(rawMousePath(after), usbMouse);
  EXPECT_EQ(records[2].kind, RecordPacket);
  EXPECT_EQ(records[2].mouse, after);
  EXPECT_EQ(records[3].kind, RecordPacket);
  EXPECT_EQ(records[3].mouse, first[1].mouse);  // the other mouse of the same kind of path stays
  EXPECT_TRUE(round().empty());                 // the late announcement adds nothing
  closeCaptureWindow();
}

// Two handles of one path at once (Windows lists both while the old one lingers) are both
// mice until the old one's handle names nothing.
TEST_F(RawMiceTest, AMouseWhoseOldHandleStillNamesADeviceIsNotRemovedForANewOne) {
  open();
  HANDLE mouse = rawsim::addMouse(usbMouse);
  ASSERT_EQ(round().size(), 1u);
  HANDLE twin = rawsim::addMouse(usbMouse);
  rawsim::postMouse(twin, rawsim::relativeMotion(1, 0));
  std::vector<Record> records = round();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, RecordAdded);
  EXPECT_EQ(records[1].kind, RecordPacket);
  rawsim::unplug(mouse);
  rawsim::unplug(twin);
  closeCaptureWindow();
}

TEST_F(RawMiceTest, AMouseFirstHeardFromIsAddedBeforeItsPacket) {
  HANDLE mouse = rawsim::addMouse(usbMouse);  // before the registration: no notification
  open();
  rawsim::postMouse(mouse, rawsim::relativeMotion(3, 4));
  std::vector<Record> records = round();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, RecordAdded);
  EXPECT_EQ(records[1].kind, RecordPacket);
  EXPECT_EQ(records[1].dx, 3);
  closeCaptureWindow();
}

// Plugged in and out between two rounds: its arrival waits behind the buffered input, by
// when the device is no longer listed; its release and its removal still arrive.
TEST_F(RawMiceTest, AMouseGoneBeforeItsInputIsReadStillDeliversItsLastPacketAndRemoval) {
  open();
  HANDLE mouse = rawsim::addMouse(usbMouse);
  rawsim::postMouse(mouse, rawsim::buttons(0x0002));
  rawsim::unplug(mouse);
  std::vector<Record> records = round();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].kind, RecordAdded);
  EXPECT_STREQ(rawMouseName(records[0].mouse), "Unidentified input device");
  EXPECT_EQ(records[1].kind, RecordPacket);
  EXPECT_EQ(records[1].changed, 1u);
  EXPECT_EQ(records[2].kind, RecordRemoved);
  closeCaptureWindow();
}

TEST_F(RawMiceTest, BatchesInBothHeaderLayoutsGiveEveryPacketInOrder) {
  for (bool wow64 : {false, true}) {
    SCOPED_TRACE(wow64 ? "64-bit layout in a 32-bit process" : "the process's own layout");
    resetRawMice();
    rawsim::setWow64Buffer(wow64);
    open();
    HANDLE a = rawsim::addMouse(usbMouse);
    HANDLE b = rawsim::addMouse(otherMouse);
    ASSERT_EQ(round().size(), 2u);
    constexpr int packets = 600;  // more than one read of the batch buffer holds
    for (int i = 1; i <= packets; ++i) {
      rawsim::postMouse(i % 2 ? a : b, rawsim::relativeMotion(i, -i));
    }
    std::vector<Record> records = round(wow64 ? RawHeaderLayout::Wide64 : RawHeaderLayout::Native);
    ASSERT_EQ(records.size(), static_cast<size_t>(packets));
    for (int i = 1; i <= packets; ++i) {
      EXPECT_EQ(records[i - 1].dx, i);
      EXPECT_EQ(records[i - 1].dy, -i);
    }
    EXPECT_GE(rawsim::callCount("GetRawInputBuffer"), 2);
    EXPECT_EQ(rawsim::callCount("GetRawInputData"), 0);  // the buffer took them all
    EXPECT_EQ(rawsim::pendingMessageCount(), 0);
    closeCaptureWindow();
    rawsim::clearCalls();
  }
}

TEST_F(RawMiceTest, AFullQueueMergesMotionAndKeepsEveryButtonChange) {
  HANDLE mouse = rawsim::addMouse(usbMouse);
  rawMouseArrived(mouse);
  ASSERT_EQ(collect().size(), 1u);
  constexpr int flood = 3 * rawPendingCapacity;
  int64_t sent = 0;
  for (int i = 0; i < flood; ++i) {
    RAWMOUSE raw = rawsim::relativeMotion(1, 0);
    if (i == flood / 2) raw.usButtonFlags = 0x0001;
    if (i == flood - 1) raw.usButtonFlags = 0x0002;
    rawMouseInput(mouse, raw, i);
    sent += 1;
  }
  std::vector<Record> records = collect();
  ASSERT_LE(records.size(), static_cast<size_t>(rawPendingCapacity));
  int64_t moved = 0;
  uint32_t presses = 0, releases = 0;
  for (const Record& r : records) {
    moved += r.dx;
    if (r.changed & 1) (r.buttons & 1 ? presses : releases) += 1;
  }
  EXPECT_EQ(moved, sent);
  EXPECT_EQ(presses, 1u);
  EXPECT_EQ(releases, 1u);
  EXPECT_EQ(records.back().buttons, 0u);
}

}  // namespace

// The fixture of the Windows session's tests over the simulated Raw Input world: the session
// lock, the records a collection writes, one capture round.
#ifndef TESTS_API_RAWMICEFIXTURE_H
#define TESTS_API_RAWMICEFIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MiceRecords.h"
#include "RawInputBinding.h"
#include "RawMice.h"
#include "RawMiceCapture.h"
#include "RecordWriter.h"
#include "SimRawInput.h"

namespace rawmicetest {

using namespace rawinput;

inline const char usbMouse[] = "\\\\?\\HID#VID_046D&PID_C077#7&1a2b&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
inline const char usbMouseKey[] = "System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C077\\7&1a2b&0&0000";
inline const char otherMouse[] = "\\\\?\\HID#VID_1532&PID_0084&MI_00#8&2c3d&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";

struct Record {
  int32_t kind, mouse;
  int32_t dx, dy, wheel, horizontalWheel;
  uint32_t buttons, changed, flags;
  int32_t absoluteX, absoluteY;
  int32_t bus, vendor, product, maxX;
  int32_t captureHeld;
};

template <typename T>
T field(const uint8_t* record, uint32_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

class RawMiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rawsim::reset();
    ASSERT_TRUE(bindFunctions());
    bound.InitializeCriticalSection(&rawMiceLock);
    resetRawMice();
  }

  void TearDown() override {
    resetRawMice();
    bound.DeleteCriticalSection(&rawMiceLock);
    for (const std::string& problem : rawsim::problems()) ADD_FAILURE() << problem;
  }

  void open() {
    ASSERT_TRUE(openCaptureWindow());
  }

  // One round of the capture thread, then a collection.
  std::vector<Record> round(RawHeaderLayout layout = RawHeaderLayout::Native) {
    runCaptureRound(layout);
    return collect();
  }

  std::vector<Record> collect() {
    std::vector<uint8_t> buffer(recordSize * 8192);
    RecordWriter writer(buffer.data(), static_cast<uint32_t>(buffer.size()));
    int32_t count = writeRawMice(writer);
    std::vector<Record> records;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* r = buffer.data() + i * recordSize;
      Record record = {};
      record.kind = field<int32_t>(r, atKind);
      record.mouse = field<int32_t>(r, atMouse);
      if (record.kind == RecordPacket) {
        record.dx = field<int32_t>(r, atDx);
        record.dy = field<int32_t>(r, atDy);
        record.wheel = field<int32_t>(r, atWheel);
        record.horizontalWheel = field<int32_t>(r, atHorizontalWheel);
        record.buttons = field<uint32_t>(r, atButtons);
        record.changed = field<uint32_t>(r, atChanged);
        record.flags = field<uint32_t>(r, atFlags);
        record.absoluteX = field<int32_t>(r, atAbsoluteX);
        record.absoluteY = field<int32_t>(r, atAbsoluteY);
      } else if (record.kind == RecordCapture) {
        record.captureHeld = field<int32_t>(r, atCaptureHeld);
      } else if (record.kind == RecordAdded) {
        record.bus = field<int32_t>(r, atBus);
        record.vendor = field<int32_t>(r, atVendor);
        record.product = field<int32_t>(r, atProduct);
        record.maxX = field<int32_t>(r, atMaxX);
      }
      records.push_back(record);
    }
    return records;
  }
};

}  // namespace rawmicetest

#endif

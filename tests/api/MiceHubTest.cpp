// MiceHub over the simulated evdev: the records of mice found, plugged in, moved and
// unplugged, the wake-up, a buffer that fills, input after a mouse was read empty, and the
// resync after the kernel's buffer overflowed.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "MiceHub.h"
#include "MiceRecords.h"
#include "SimEvdev.h"

namespace {

struct Record {
  int32_t kind, mouse;
  int64_t time;
  int32_t fields[10];  // from offset 16 on
};

input_event change(uint16_t type, uint16_t code, int32_t value) {
  input_event input = {};
  input.type = type;
  input.code = code;
  input.value = value;
  return input;
}

evsim::DeviceSpec mouse(const char* phys, bool granted = true) {
  evsim::DeviceSpec spec;
  spec.name = "Twin Mouse";
  spec.phys = phys;
  spec.uniq = "";
  spec.id = input_id{BUS_USB, 0x046D, 0xC077, 0x0111};
  spec.granted = granted;
  return spec;
}

class MiceHub : public ::testing::Test {
 protected:
  void SetUp() override { evsim::reset(); }

  void TearDown() override {
    stopMice();
    EXPECT_EQ("", evsim::leftovers());
    evsim::reset();
  }

  // The records of one collection.
  std::vector<Record> collect(int64_t timeoutNanos = 0, uint32_t capacity = 64 * recordSize) {
    std::vector<uint8_t> buffer(capacity);
    int32_t count = collectMice(buffer.data(), capacity, timeoutNanos);
    std::vector<Record> records;
    for (int32_t i = 0; i < count; ++i) {
      Record record;
      std::memcpy(&record, buffer.data() + i * recordSize, sizeof(record));
      records.push_back(record);
    }
    return records;
  }

  // Collections until one brings records, for input that goes through inotify.
  std::vector<Record> awaitRecords() { return collect(5'000'000'000); }
};

int32_t field(const Record& record, uint32_t offset) { return record.fields[(offset - 16) / 4]; }

TEST_F(MiceHub, TheMicePresentAtTheStartAreAddedWithTheirIdentity) {
  evsim::add(mouse("usb-1/input0"));
  evsim::add(mouse("usb-2/input0"));
  ASSERT_TRUE(startMice());
  EXPECT_FALSE(startMice()) << "one session at a time";

  std::vector<Record> records = collect();

  ASSERT_EQ(2u, records.size());
  EXPECT_EQ(RecordAdded, records[0].kind);
  EXPECT_EQ(BUS_USB, field(records[0], atBus));
  EXPECT_EQ(0x046D, field(records[0], atVendor));
  EXPECT_EQ(0xC077, field(records[0], atProduct));
  EXPECT_STREQ("Twin Mouse", mouseName(records[0].mouse));
  EXPECT_STREQ("usb-1/input0", mousePath(records[0].mouse));
  EXPECT_STREQ("usb-2/input0", mousePath(records[1].mouse));
  EXPECT_NE(records[0].mouse, records[1].mouse);
}

TEST_F(MiceHub, AFrameIsOnePacketAndAnUnpluggedMouseIsRemovedAfterItsInput) {
  int node = evsim::add(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  int32_t id = collect().at(0).mouse;

  evsim::sendFrame(node, {change(EV_REL, REL_X, 5), change(EV_REL, REL_Y, -2), change(EV_KEY, BTN_LEFT, 1),
                          change(EV_REL, REL_HWHEEL, 1)});
  std::vector<Record> records = collect();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(RecordPacket, records[0].kind);
  EXPECT_EQ(id, records[0].mouse);
  EXPECT_EQ(5, field(records[0], atDx));
  EXPECT_EQ(-2, field(records[0], atDy));
  EXPECT_EQ(1, field(records[0], atHorizontalWheel));
  EXPECT_EQ(1, field(records[0], atButtons));
  EXPECT_GT(records[0].time, 0);

  evsim::unplug(node);
  records = awaitRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(RecordRemoved, records[0].kind);
  EXPECT_EQ(id, records[0].mouse);
  EXPECT_TRUE(collect().empty());
  EXPECT_EQ(nullptr, mouseName(id)) << "forgotten once its removal was handed out";
}

TEST_F(MiceHub, AMousePluggedInIsAddedAndAnUnreadableOneOnceItsAccessIsGranted) {
  ASSERT_TRUE(startMice());
  EXPECT_TRUE(collect().empty());

  int late = evsim::add(mouse("usb-1/input0", false));
  evsim::add(mouse("usb-2/input0"));
  std::vector<Record> records = awaitRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_STREQ("usb-2/input0", mousePath(records[0].mouse));

  evsim::grant(late);
  records = awaitRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(RecordAdded, records[0].kind);
  EXPECT_STREQ("usb-1/input0", mousePath(records[0].mouse));
}

TEST_F(MiceHub, AWakeUpEndsAWaitAtOnce) {
  ASSERT_TRUE(startMice());
  std::thread waker([] { wakeMice(); });
  EXPECT_TRUE(collect(-1).empty());
  waker.join();
}

TEST_F(MiceHub, WhatDoesNotFitWaitsForTheNextCollection) {
  int node = evsim::add(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  collect();
  for (int dx = 1; dx <= 3; ++dx) evsim::sendFrame(node, {change(EV_REL, REL_X, dx)});

  std::vector<Record> first = collect(0, 2 * recordSize);
  std::vector<Record> rest = collect();

  ASSERT_EQ(2u, first.size());
  ASSERT_EQ(1u, rest.size());
  EXPECT_EQ(1, field(first[0], atDx));
  EXPECT_EQ(2, field(first[1], atDx));
  EXPECT_EQ(3, field(rest[0], atDx));
}

TEST_F(MiceHub, InputThatComesAfterAMouseWasReadEmptyIsCollectedWaitingOrNot) {
  int first = evsim::add(mouse("usb-1/input0"));
  int second = evsim::add(mouse("usb-2/input0"));
  ASSERT_TRUE(startMice());
  ASSERT_EQ(2u, collect().size());
  EXPECT_TRUE(collect().empty()) << "both mice read empty";

  evsim::sendFrame(second, {change(EV_REL, REL_X, 2)});
  std::vector<Record> records = collect();
  ASSERT_EQ(1u, records.size()) << "a collection that does not wait";
  EXPECT_EQ(2, field(records[0], atDx));

  evsim::sendFrame(first, {change(EV_REL, REL_X, 1)});
  evsim::sendFrame(second, {change(EV_REL, REL_X, 3)});
  records = collect(-1);
  ASSERT_EQ(2u, records.size()) << "a collection that waits";
  EXPECT_EQ(1, field(records[0], atDx));
  EXPECT_EQ(3, field(records[1], atDx));
  EXPECT_TRUE(collect().empty());
}

TEST_F(MiceHub, AfterTheKernelsBufferOverflowedTheButtonsAreReadBackAndTheLossIsFlagged) {
  int node = evsim::add(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  collect();
  evsim::sendFrame(node, {change(EV_KEY, BTN_LEFT, 1)});
  for (int i = 0; i < evsim::clientBufferEvents; ++i) evsim::sendFrame(node, {change(EV_REL, REL_X, 1)});

  std::vector<Record> records = collect();

  ASSERT_FALSE(records.empty());
  const Record& resync = records[0];
  EXPECT_EQ(RecordPacket, resync.kind);
  EXPECT_EQ(1, field(resync, atButtons)) << "the press lost in the overflow is read back";
  EXPECT_EQ(1, field(resync, atChanged));
  EXPECT_EQ(static_cast<int32_t>(PacketAfterLoss), field(resync, atFlags));
}

}  // namespace

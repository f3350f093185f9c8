// MiceHub over the simulated evdev: the records of mice found, plugged in, moved and
// unplugged, the wake-up, a buffer that fills, input after a mouse was read empty, the resync
// after the kernel's buffer overflowed, and the session's draining thread: its ring, which
// keeps input nobody collects, and its stop.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MiceHub.h"
#include "MiceRecords.h"
#include "SimEvdev.h"
#include "SimWorldLock.h"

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

// The threads of this process with that name.
int threadsNamed(const std::string& name) {
  int found = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  while (dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
    std::string named;
    if (std::getline(comm, named) && named == name) ++found;
  }
  closedir(tasks);
  return found;
}

// The session's thread reads the simulated nodes while the test changes them: each change
// holds the world's lock, as the virtual flavour's do.
std::mutex world;

void send(int node, const std::vector<input_event>& changes) {
  std::lock_guard<std::mutex> hold(world);
  evsim::sendFrame(node, changes);
}

// Waits until the session's thread has read what was sent to the node; false after 5 s.
bool awaitRead(int node) {
  for (int tries = 0; tries < 50000; ++tries) {
    {
      std::lock_guard<std::mutex> hold(world);
      if (evsim::unread(node) == 0) return true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

int plug(const evsim::DeviceSpec& spec) {
  std::lock_guard<std::mutex> hold(world);
  return evsim::add(spec);
}

void unplug(int node) {
  std::lock_guard<std::mutex> hold(world);
  evsim::unplug(node);
}

void grant(int node) {
  std::lock_guard<std::mutex> hold(world);
  evsim::grant(node);
}

int32_t waiting() { return __atomic_load_n(miceWaitingCount(), __ATOMIC_ACQUIRE); }
int32_t streaming() { return __atomic_load_n(miceStreaming(), __ATOMIC_ACQUIRE); }

// Waits until done() holds, looking every 100 us; false after 5 s.
template <typename Done>
bool awaitUntil(Done done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// Waits until the ring holds count records; false after 5 s.
bool awaitWaiting(int32_t count) {
  return awaitUntil([count] { return waiting() >= count; });
}

// Waits until the session's thread publishes the streaming word given; false after 5 s.
bool awaitStreaming(int32_t value) {
  return awaitUntil([value] { return streaming() == value; });
}

class MiceHub : public ::testing::Test {
 protected:
  void SetUp() override {
    guardSimulatedWorldWith(&world);
    evsim::reset();
  }

  void TearDown() override {
    stopMice();
    setMiceStreamingPace(0);
    EXPECT_EQ("", evsim::leftovers());
    evsim::reset();
    guardSimulatedWorldWith(nullptr);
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

  // A collection that waits for the session's thread to bring records.
  std::vector<Record> awaitRecords() { return collect(5'000'000'000); }

  // Sends frames of count motion steps, dx 1, 2, ..., in bursts that the kernel's buffer
  // holds, each read into the ring before the next (which holds already before records).
  void sendSteps(int node, int count, int32_t before) {
    constexpr int burst = evsim::clientWaitingEvents / 2;  // REL_X and SYN_REPORT a frame
    for (int sent = 0; sent < count;) {
      {
        std::lock_guard<std::mutex> hold(world);
        for (int i = 0; i < burst && sent < count; ++i) evsim::sendFrame(node, {change(EV_REL, REL_X, ++sent)});
      }
      ASSERT_TRUE(awaitWaiting(before + sent)) << "the ring took " << waiting() << " of " << before + sent;
    }
  }

  // Every waiting record, in collections of at most capacity records.
  std::vector<Record> collectAll(uint32_t capacity = 1024) {
    std::vector<Record> all;
    for (std::vector<Record> some = collect(0, capacity * recordSize); !some.empty();
         some = collect(0, capacity * recordSize)) {
      all.insert(all.end(), some.begin(), some.end());
    }
    return all;
  }
};

int32_t field(const Record& record, uint32_t offset) { return record.fields[(offset - 16) / 4]; }

TEST_F(MiceHub, TheMicePresentAtTheStartAreAddedWithTheirIdentity) {
  plug(mouse("usb-1/input0"));
  plug(mouse("usb-2/input0"));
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
  int node = plug(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  int32_t id = collect().at(0).mouse;

  send(node, {change(EV_REL, REL_X, 5), change(EV_REL, REL_Y, -2), change(EV_KEY, BTN_LEFT, 1),
              change(EV_REL, REL_HWHEEL, 1)});
  std::vector<Record> records = awaitRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(RecordPacket, records[0].kind);
  EXPECT_EQ(id, records[0].mouse);
  EXPECT_EQ(5, field(records[0], atDx));
  EXPECT_EQ(-2, field(records[0], atDy));
  EXPECT_EQ(1, field(records[0], atHorizontalWheel));
  EXPECT_EQ(1, field(records[0], atButtons));
  EXPECT_GT(records[0].time, 0);

  unplug(node);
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

  int late = plug(mouse("usb-1/input0", false));
  plug(mouse("usb-2/input0"));
  std::vector<Record> records = awaitRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_STREQ("usb-2/input0", mousePath(records[0].mouse));

  grant(late);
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
  int node = plug(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  collect();
  for (int dx = 1; dx <= 3; ++dx) send(node, {change(EV_REL, REL_X, dx)});
  ASSERT_TRUE(awaitWaiting(3));

  std::vector<Record> first = collect(0, 2 * recordSize);
  std::vector<Record> rest = collect();

  ASSERT_EQ(2u, first.size());
  ASSERT_EQ(1u, rest.size());
  EXPECT_EQ(1, field(first[0], atDx));
  EXPECT_EQ(2, field(first[1], atDx));
  EXPECT_EQ(3, field(rest[0], atDx));
}

TEST_F(MiceHub, InputThatComesAfterAMouseWasReadEmptyIsCollectedWaitingOrNot) {
  int first = plug(mouse("usb-1/input0"));
  int second = plug(mouse("usb-2/input0"));
  ASSERT_TRUE(startMice());
  ASSERT_EQ(2u, collect().size());
  EXPECT_TRUE(collect().empty()) << "both mice read empty";

  send(second, {change(EV_REL, REL_X, 2)});
  ASSERT_TRUE(awaitWaiting(1));
  std::vector<Record> records = collect();
  ASSERT_EQ(1u, records.size()) << "a collection that does not wait";
  EXPECT_EQ(2, field(records[0], atDx));

  {
    std::lock_guard<std::mutex> hold(world);
    evsim::sendFrame(first, {change(EV_REL, REL_X, 1)});
    evsim::sendFrame(second, {change(EV_REL, REL_X, 3)});
  }
  records = collect(-1);
  if (records.size() == 1) {
    // The session's thread was between the two mice when they came: two drains.
    std::vector<Record> more = collect(-1);
    records.insert(records.end(), more.begin(), more.end());
  }
  ASSERT_EQ(2u, records.size()) << "a collection that waits";
  EXPECT_EQ(4, field(records[0], atDx) + field(records[1], atDx));
  EXPECT_TRUE(collect().empty());
}

TEST_F(MiceHub, AfterTheKernelsBufferOverflowedTheButtonsAreReadBackAndTheLossIsFlagged) {
  int node = plug(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  collect();
  {
    std::lock_guard<std::mutex> hold(world);  // faster than any reader
    evsim::sendFrame(node, {change(EV_KEY, BTN_LEFT, 1)});
    for (int i = 0; i < evsim::clientBufferEvents; ++i) evsim::sendFrame(node, {change(EV_REL, REL_X, 1)});
  }

  std::vector<Record> records = awaitRecords();

  ASSERT_FALSE(records.empty());
  const Record& resync = records[0];
  EXPECT_EQ(RecordPacket, resync.kind);
  EXPECT_EQ(1, field(resync, atButtons)) << "the press lost in the overflow is read back";
  EXPECT_EQ(1, field(resync, atChanged));
  EXPECT_EQ(static_cast<int32_t>(PacketAfterLoss), field(resync, atFlags));
}

TEST_F(MiceHub, TheSessionsThreadRunsUnderItsNameUntilTheStopWhichEndsItsWaitAtOnce) {
  EXPECT_EQ(0, threadsNamed("herd-mice"));
  ASSERT_TRUE(startMice());
  EXPECT_EQ(1, threadsNamed("herd-mice"));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // waiting in epoll by now

  stopMice();

  EXPECT_EQ(0, threadsNamed("herd-mice")) << "joined by the stop";
  uint8_t buffer[recordSize];
  EXPECT_EQ(-1, collectMice(buffer, sizeof(buffer), 0)) << "no session after the stop";
  ASSERT_TRUE(startMice()) << "a new session may start";
}

TEST_F(MiceHub, InputNobodyCollectsWaitsInTheRingUpToItsSizeWhateverTheKernelKeeps) {
  int node = plug(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  collect();
  constexpr int steps = miceRingCapacity - miceRingKeptRoom;
  sendSteps(node, steps, 0);

  std::vector<Record> records = collectAll();

  ASSERT_EQ(static_cast<size_t>(steps), records.size());
  for (int i = 0; i < steps; ++i) {
    ASSERT_EQ(i + 1, field(records[i], atDx)) << "packet " << i;
    ASSERT_EQ(0, field(records[i], atFlags)) << "packet " << i;
  }
}

// A collection that holds the ring when a drain ends keeps what the drain read out of it for
// a moment only: the next drain brings it in, even when no more input comes.
TEST_F(MiceHub, WhatADrainReadWhileACollectionHeldTheRingArrivesWithoutMoreInput) {
  int node = plug(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  int32_t id = collect().at(0).mouse;
  std::atomic<bool> stop{false};
  std::atomic<int> collected{0};
  std::thread collector([&] {
    std::vector<uint8_t> buffer(64 * recordSize);
    while (!stop.load()) {
      // Waiting, if only a nanosecond, leaves the draining to the session's thread.
      int32_t count = collectMice(buffer.data(), static_cast<uint32_t>(buffer.size()), 1);
      if (count > 0) collected += count;
    }
  });
  // Asking for a mouse's name holds the ring's lock as a collection does, without draining.
  std::thread asker([&] {
    while (!stop.load()) mouseName(id);
  });
  constexpr int rounds = 200;
  constexpr int frames = 4;
  int sent = 0;
  for (int round = 0; round < rounds && collected.load() == sent; ++round) {
    {
      std::lock_guard<std::mutex> hold(world);
      for (int i = 0; i < frames; ++i) evsim::sendFrame(node, {change(EV_REL, REL_X, 1)});
    }
    sent += frames;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (collected.load() < sent && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  stop = true;
  collector.join();
  asker.join();
  EXPECT_EQ(sent, collected.load());
  EXPECT_EQ(rounds * frames, sent);
}

TEST_F(MiceHub, ACollectionThatDoesNotWaitReadsWhatTheMouseHoldsWhileTheThreadSleepsItsPace) {
  setMiceStreamingPace(60'000'000'000);  // after its first drain, the thread sleeps on
  int node = plug(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  collect();
  EXPECT_EQ(0, streaming());
  send(node, {change(EV_REL, REL_X, 1)});
  ASSERT_EQ(1u, awaitRecords().size());
  // The record can come before the thread has said so and left its drain.
  EXPECT_TRUE(awaitStreaming(1));

  send(node, {change(EV_REL, REL_X, 2), change(EV_KEY, BTN_RIGHT, 1)});
  // A collection that finds the thread still leaving its drain leaves the reading to it, and
  // the thread now sleeps for a minute: only a collection's own drain brings the frame here.
  std::vector<Record> records;
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       records.empty() && std::chrono::steady_clock::now() < deadline;) {
    records = collect();
  }
  std::vector<Record> waited = collect(1);

  ASSERT_EQ(1u, records.size()) << "read by the collection itself";
  EXPECT_EQ(2, field(records[0], atDx));
  EXPECT_EQ(2, field(records[0], atButtons));
  EXPECT_TRUE(waited.empty()) << "a collection that waits does not read the mouse";
}

// A program that collects without waiting more often than the thread's pace reads the mice
// itself; once it stops, the thread reads them again, and once the input stops, the thread
// says so and waits for input.
TEST_F(MiceHub, TheThreadTakesTheMiceBackWhenTheProgramStopsCollectingAndRestsWhenTheyDo) {
  int node = plug(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  collect();
  constexpr int frames = 400;
  int32_t sum = 0;
  int got = 0;
  for (int sent = 1; sent <= frames; ++sent) {
    send(node, {change(EV_REL, REL_X, 1)});
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // slower than any reader
    if (sent <= frames / 2) {
      for (const Record& record : collect()) sum += field(record, atDx), ++got;
    }
  }
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       got < frames && std::chrono::steady_clock::now() < deadline;) {
    for (const Record& record : collect(5'000'000'000)) sum += field(record, atDx), ++got;
  }
  EXPECT_EQ(frames, got);
  EXPECT_EQ(frames, sum);

  EXPECT_TRUE(awaitStreaming(0)) << "the thread waits for input again";
  send(node, {change(EV_REL, REL_X, 7)});
  std::vector<Record> records = awaitRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(7, field(records[0], atDx));
}

TEST_F(MiceHub, AFullRingMergesMotionAndKeepsEveryButtonChangeAndTheRemoval) {
  int node = plug(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  collect();
  constexpr int room = miceRingCapacity - miceRingKeptRoom;
  sendSteps(node, room - 1, 0);
  send(node, {change(EV_KEY, BTN_LEFT, 1)});
  ASSERT_TRUE(awaitWaiting(room));
  // Full: motion merges into the press, the release merges the oldest pair of motion packets.
  send(node, {change(EV_REL, REL_X, 1000)});
  send(node, {change(EV_KEY, BTN_LEFT, 0)});
  send(node, {change(EV_REL, REL_Y, 7)});
  ASSERT_TRUE(awaitRead(node));
  unplug(node);  // its removal follows the input just read
  ASSERT_TRUE(awaitWaiting(room + 1)) << "a removal is never dropped";

  std::vector<Record> records = collectAll();

  ASSERT_EQ(static_cast<size_t>(room + 1), records.size());
  int64_t moved = 0;
  int presses = 0, releases = 0;
  for (const Record& record : records) {
    if (record.kind != RecordPacket) continue;
    moved += field(record, atDx);
    if (field(record, atChanged) & 1) ++(field(record, atButtons) & 1 ? presses : releases);
  }
  EXPECT_EQ(int64_t{room - 1} * room / 2 + 1000, moved) << "no motion lost";
  EXPECT_EQ(1, presses);
  EXPECT_EQ(1, releases);
  EXPECT_EQ(3, field(records[0], atDx)) << "the oldest pair merged";
  EXPECT_EQ(7, field(records[room - 1], atDy)) << "motion merged into the latest packet, the release";
  EXPECT_EQ(RecordRemoved, records.back().kind);
  EXPECT_EQ(0u, miceDropped());
}

TEST_F(MiceHub, APacketDroppedByAFullRingFlagsTheMousesNextPacket) {
  int node = plug(mouse("usb-1/input0"));
  ASSERT_TRUE(startMice());
  collect();
  constexpr int room = miceRingCapacity - miceRingKeptRoom;
  constexpr int burst = evsim::clientWaitingEvents / 2;
  for (int sent = 0; sent < room;) {
    {
      std::lock_guard<std::mutex> hold(world);
      for (int i = 0; i < burst && sent < room; ++i, ++sent) evsim::sendFrame(node, {change(EV_KEY, BTN_LEFT, (sent + 1) % 2)});
    }
    ASSERT_TRUE(awaitWaiting(sent));
  }
  send(node, {change(EV_KEY, BTN_LEFT, (room + 1) % 2)});  // nothing left to merge: dropped
  send(node, {change(EV_KEY, BTN_LEFT, room % 2)});
  for (int tries = 0; tries < 50000 && miceDropped() < 2; ++tries) std::this_thread::sleep_for(std::chrono::microseconds(100));
  ASSERT_EQ(2u, miceDropped());
  ASSERT_EQ(room, waiting());
  std::vector<Record> full = collect(0, 16 * recordSize);
  ASSERT_EQ(16u, full.size());
  EXPECT_EQ(0, field(full[0], atFlags) & PacketAfterLoss);

  send(node, {change(EV_REL, REL_X, 1)});
  ASSERT_TRUE(awaitWaiting(room - 16 + 1));
  std::vector<Record> rest = collectAll();
  ASSERT_EQ(static_cast<size_t>(room - 16 + 1), rest.size());
  EXPECT_EQ(static_cast<int32_t>(PacketAfterLoss), field(rest.back(), atFlags) & PacketAfterLoss);
  EXPECT_EQ(1, field(rest.back(), atDx));
}

}  // namespace

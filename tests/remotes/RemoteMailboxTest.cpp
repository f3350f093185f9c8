// The mailbox between a remote's reading thread and those who take its records: the ring's
// wrap, what a slow taker missed, the newest on demand, and gone ending every wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "RemoteMailbox.h"

namespace {

RemoteRecord numbered(std::int64_t sequence) {
  RemoteRecord record = {};
  record.sequence = sequence;
  record.buttons = static_cast<std::uint32_t>(sequence * 7);
  return record;
}

void publishUpTo(RemoteMailbox& mailbox, std::int64_t last) {
  for (std::int64_t n = 1; n <= last; ++n) mailbox.publish(numbered(n));
}

struct TakeCase {
  std::int64_t published;
  std::int64_t after;
  std::int32_t capacity;
  std::int32_t expectedCount;
  std::int64_t expectedFirst;
  std::int64_t expectedMissed;
};

class MailboxTake : public ::testing::TestWithParam<TakeCase> {};

TEST_P(MailboxTake, GivesTheRecordsAfterOldestFirstAndCountsWhatTheRingLost) {
  const TakeCase& c = GetParam();
  RemoteMailbox mailbox;
  mailbox.reset();
  publishUpTo(mailbox, c.published);
  std::vector<RemoteRecord> into(static_cast<std::size_t>(c.capacity > 0 ? c.capacity : 1));
  std::int64_t missed = -1;
  std::int32_t count = mailbox.take(c.after, into.data(), c.capacity, 0, missed);
  EXPECT_EQ(count, c.expectedCount);
  EXPECT_EQ(missed, c.expectedMissed);
  for (std::int32_t i = 0; i < count && i < c.capacity; ++i) {
    EXPECT_EQ(into[static_cast<std::size_t>(i)].sequence, c.expectedFirst + i);
    EXPECT_EQ(into[static_cast<std::size_t>(i)].buttons, static_cast<std::uint32_t>((c.expectedFirst + i) * 7));
  }
}

const std::int64_t ring = remoteMailboxCapacity;

INSTANTIATE_TEST_SUITE_P(
    Cases, MailboxTake,
    ::testing::Values(TakeCase{10, 0, 256, 10, 1, 0},                 // all since open
                      TakeCase{10, 7, 256, 3, 8, 0},                  // the rest after a known one
                      TakeCase{10, 10, 256, 0, 0, 0},                 // nothing newer, no wait
                      TakeCase{ring + 40, 0, 256, 256, 41, 40},       // wrapped: the oldest 40 lost
                      TakeCase{ring + 40, 40, 256, 256, 41, 0},       // wrapped, the taker just in time
                      TakeCase{3 * ring + 5, 2 * ring, 256, 256, 2 * ring + 6, 5},
                      TakeCase{100, 0, 16, 100, 1, 0},                // a small batch gets the oldest
                      TakeCase{100, 50, 0, 50, 0, 0}));               // no room: only the count

// A taker far behind still gets the button changes the ring lost, in order, before the ring.
TEST(MailboxTakeChanges, ButtonChangesOutliveTheRing) {
  RemoteMailbox mailbox;
  mailbox.reset();
  std::int64_t last = 3 * ring;
  for (std::int64_t n = 1; n <= last; ++n) {
    RemoteRecord record = numbered(n);
    record.buttons = (n == 10 || n == 11 || n == 300) ? 0x8u : 0u;  // pressed at 10, 300; released at 12, 301
    mailbox.publish(record);
  }
  std::vector<RemoteRecord> into(static_cast<std::size_t>(ring + 8));
  std::int64_t missed = 0;
  std::int32_t count = mailbox.take(0, into.data(), ring + 8, 0, missed);
  ASSERT_EQ(count, ring + 4);
  std::int64_t expected[] = {10, 12, 300, 301};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(into[static_cast<std::size_t>(i)].sequence, expected[i]);
  EXPECT_EQ(into[4].sequence, last - ring + 1);
  EXPECT_EQ(missed, last - ring - 4);
}

TEST(MailboxLatest, GivesTheNewestOnlyWhenItIsNewerThanTheKnownOne) {
  RemoteMailbox mailbox;
  mailbox.reset();
  RemoteRecord into = {};
  EXPECT_EQ(mailbox.latest(0, into), remoteReadNothing);
  publishUpTo(mailbox, ring + 3);
  EXPECT_EQ(mailbox.latest(0, into), remoteReadState);
  EXPECT_EQ(into.sequence, ring + 3);
  EXPECT_EQ(mailbox.latest(ring + 3, into), remoteReadNothing);
  mailbox.publishGone();
  EXPECT_EQ(mailbox.latest(ring + 2, into), remoteReadState) << "what came before the end is still given";
  EXPECT_EQ(mailbox.latest(ring + 3, into), remoteReadGone);
}

// The words a reader looks at without the lock follow the newest record and the end.
TEST(MailboxWords, ShowTheNewestSequenceAndTheEnd) {
  RemoteMailbox mailbox;
  mailbox.reset();
  EXPECT_EQ(mailbox.words().newest.load(), 0);
  publishUpTo(mailbox, ring + 9);
  EXPECT_EQ(mailbox.words().newest.load(), ring + 9);
  EXPECT_EQ(mailbox.words().gone.load(), 0);
  mailbox.publishGone();
  EXPECT_EQ(mailbox.words().gone.load(), 1);
  mailbox.reset();
  EXPECT_EQ(mailbox.words().newest.load(), 0);
  EXPECT_EQ(mailbox.words().gone.load(), 0);
}

TEST(MailboxGone, RecordsBeforeTheEndAreTakenThenGone) {
  RemoteMailbox mailbox;
  mailbox.reset();
  publishUpTo(mailbox, 5);
  mailbox.publishGone();
  RemoteRecord into[8];
  std::int64_t missed = 0;
  EXPECT_EQ(mailbox.take(3, into, 8, 1000, missed), 2);
  EXPECT_EQ(mailbox.take(5, into, 8, 1000, missed), remoteReadGone);
  mailbox.reset();
  EXPECT_EQ(mailbox.take(0, into, 8, 0, missed), 0) << "a reset mailbox is a new handle's";
}

// A taker waiting with a long time-out is woken by a record, and another by the end.
TEST(MailboxWaits, APublishAndTheEndWakeWaitingTakers) {
  RemoteMailbox mailbox;
  mailbox.reset();
  std::atomic<std::int32_t> first{99};
  std::atomic<std::int32_t> second{99};
  std::thread takesOne([&] {
    RemoteRecord into;
    std::int64_t missed = 0;
    first = mailbox.take(0, &into, 1, 3600 * 1000, missed);
  });
  std::thread waitsForTheEnd([&] {
    std::int64_t missed = 0;
    second = mailbox.take(1000, nullptr, 0, 3600 * 1000, missed);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(first.load(), 99);
  mailbox.publish(numbered(1));
  takesOne.join();
  EXPECT_EQ(first.load(), 1);
  EXPECT_EQ(second.load(), 99);
  mailbox.publishGone();
  waitsForTheEnd.join();
  EXPECT_EQ(second.load(), remoteReadGone);
}

// A latest that waits is woken by a record and gives the newest one, however many came; woken
// on purpose it gives nothing, and after the end it gives gone.
TEST(MailboxWaits, AWaitingLatestGivesTheNewestOnceOneCameAndEndsOnAWakeOrTheEnd) {
  RemoteMailbox mailbox;
  mailbox.reset();
  std::atomic<std::int32_t> result{99};
  RemoteRecord into = {};
  std::thread waiter([&] { result = mailbox.latest(0, into, 3600 * 1000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(result.load(), 99);
  mailbox.publish(numbered(1));
  waiter.join();
  EXPECT_EQ(result.load(), remoteReadState);
  EXPECT_EQ(into.sequence, 1);

  publishUpTo(mailbox, 3);
  EXPECT_EQ(mailbox.latest(1, into, 3600 * 1000), remoteReadState) << "newer ones are there: no wait";
  EXPECT_EQ(into.sequence, 3);

  std::thread woken([&] { result = mailbox.latest(3, into, 3600 * 1000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  mailbox.wakeTakers();
  woken.join();
  EXPECT_EQ(result.load(), remoteReadNothing);

  std::thread ended([&] { result = mailbox.latest(3, into, 3600 * 1000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  mailbox.publishGone();
  ended.join();
  EXPECT_EQ(result.load(), remoteReadGone);
}

TEST(MailboxWaits, ATimeOutWithNothingNewGivesZero) {
  RemoteMailbox mailbox;
  mailbox.reset();
  std::int64_t missed = 0;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mailbox.take(0, nullptr, 0, 20, missed), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
}

}  // namespace

namespace {

// A taker woken on purpose gives 0 at once; the next take waits again.
TEST(MailboxWaits, WakingTheTakersEndsTheirWaitWithNothing) {
  RemoteMailbox mailbox;
  mailbox.reset();
  std::atomic<std::int32_t> result{99};
  std::thread taker([&] {
    std::int64_t missed = 0;
    result = mailbox.take(0, nullptr, 0, 3600 * 1000, missed);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  mailbox.wakeTakers();
  taker.join();
  EXPECT_EQ(result.load(), 0);
  std::int64_t missed = 0;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mailbox.take(0, nullptr, 0, 20, missed), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
}

}  // namespace

// Hostile read-data replies against the memory reads the library makes: the 7-byte
// calibration read and the 16-byte extension probe, each through readMemory as the library
// runs them, and the same sizes through requestMemoryRead and handleReadReply alone into a
// heap buffer of exactly the requested size.
//
// Properties beyond "no crash": nothing is copied outside the destination (ASan watches the
// exact-size buffers); the outcome, the bytes received and the stored calibration are those
// of a small model of the reply rules; a read never outlives readMemory.
#include <cstring>
#include <memory>

#include "FuzzInput.h"
#include "HandsetDevice.h"
#include "SimHidBus.h"

namespace {

constexpr std::size_t replyBytes = 19;  // bytes 3 to 21 of a read-data report

// The reply rules, written out once more for comparison.
struct ReadModel {
  std::uint16_t address;
  std::uint16_t size;
  std::uint16_t received = 0;
  int state = MemReadPending;
  std::uint8_t bytes[16] = {};

  void reply(const std::uint8_t* r) {
    if (state != MemReadPending) return;
    if ((r[0] & 0x0F) != 0) {
      state = MemReadFailed;
      return;
    }
    unsigned length = (r[0] >> 4) + 1u;
    unsigned location = (static_cast<unsigned>(r[1]) << 8) | r[2];
    if (location != static_cast<unsigned>(address) + received) return;
    if (static_cast<unsigned>(size - received) < length) return;
    std::memcpy(bytes + received, r + 3, length);
    received = static_cast<std::uint16_t>(received + length);
    if (received == size) state = MemReadDone;
  }
};

struct Read {
  std::uint32_t location;
  std::uint16_t size;
};
constexpr Read libraryReads[] = {{0x00000016, 7}, {0x04A40020, 16}};

SimBytes readDataReport(const std::vector<std::uint8_t>& reply) {
  SimBytes report(22, 0);
  report[0] = 0x21;
  std::memcpy(report.data() + 3, reply.data(), reply.size());
  return report;
}

// The replies straight into handleReadReply, after a request into an exact-size buffer.
void replyDirectly(const Read& read, const std::vector<std::vector<std::uint8_t>>& replies) {
  HandsetDevice device;
  SimHidBus::instance().addRemote();
  FUZZ_CHECK(device.link.open(wiimoteProductIds, wiimoteProductIdCount, wiimoteVendorId, 0));
  std::unique_ptr<std::uint8_t[]> dest(new std::uint8_t[read.size]);
  FUZZ_CHECK(device.requestMemoryRead(read.location, read.size, dest.get()));
  ReadModel model{static_cast<std::uint16_t>(read.location), read.size};
  for (const auto& reply : replies) {
    device.handleReadReply(reply.data());
    model.reply(reply.data());
    FUZZ_CHECK(device.memReadState == model.state && device.memReadReceived == model.received);
  }
  FUZZ_CHECK(std::memcmp(dest.get(), model.bytes, model.received) == 0);
  // A read that has ended takes no further chunk.
  if (device.memReadState != MemReadPending) {
    std::uint8_t repeat[replyBytes] = {0xF0};
    device.handleReadReply(repeat);
    FUZZ_CHECK(device.memReadReceived == model.received);
  }
}

// The replies as read-data reports (silences between them) to the library's own read.
void replyToLibraryRead(int which, const std::vector<std::vector<std::uint8_t>>& replies,
                        const std::vector<bool>& silenceBefore) {
  SimHidBus& bus = SimHidBus::instance();
  bus.addRemote().setSilent(true);
  HandsetDevice device;
  FUZZ_CHECK(device.link.open(wiimoteProductIds, wiimoteProductIdCount, wiimoteVendorId, 0));
  const Read& read = libraryReads[which];
  ReadModel model{static_cast<std::uint16_t>(read.location), read.size};
  // The script: each reply, a silence before those that have one.
  std::vector<const std::vector<std::uint8_t>*> entries;  // null: a silence
  for (std::size_t i = 0; i < replies.size(); ++i) {
    if (silenceBefore[i]) entries.push_back(nullptr);
    entries.push_back(&replies[i]);
  }
  for (const std::vector<std::uint8_t>* entry : entries) bus.scriptInput(entry ? readDataReport(*entry) : SimBytes{});
  // readMemory's polls: each waits for one entry. A silence dispatches the last report again
  // (before any report was read it only uses up a poll: the wait goes on); a reply is followed
  // by every reply already waiting, up to backlogReadLimit, and the silence that ends them is
  // used up by the read that found nothing.
  int polls = 0;
  std::size_t next = 0;
  const std::vector<std::uint8_t>* last = nullptr;
  while (model.state == MemReadPending && polls < memReadPollLimit && next < entries.size()) {
    ++polls;
    const std::vector<std::uint8_t>* entry = entries[next++];
    if (entry == nullptr) {
      if (last != nullptr) model.reply(last->data());
      continue;
    }
    model.reply(entry->data());
    last = entry;
    for (int taken = 0; taken < backlogReadLimit && next < entries.size(); ++taken) {
      entry = entries[next++];
      if (entry == nullptr) break;
      model.reply(entry->data());
      last = entry;
    }
  }
  bool modelDone = model.state == MemReadDone;

  AccelCalibration before = device.accelCalibration;
  bool result = which == 0 ? device.readCalibration() : device.probeExtension();
  FUZZ_CHECK(result == modelDone);
  FUZZ_CHECK(device.memReadState != MemReadPending && device.memReadDest == nullptr);
  if (which == 0) {
    const AccelCalibration& now = device.accelCalibration;
    if (result) {
      FUZZ_CHECK(now.zeroX == model.bytes[0] && now.zeroY == model.bytes[1] && now.zeroZ == model.bytes[2]);
      FUZZ_CHECK(now.oneGX == model.bytes[4] && now.oneGY == model.bytes[5] && now.oneGZ == model.bytes[6]);
    } else {
      FUZZ_CHECK(std::memcmp(&now, &before, sizeof now) == 0);
    }
  } else {
    FUZZ_CHECK(device.extensionActive == result);
  }
  // What is left of the script reaches no destination.
  for (int i = 0; i < 4 && bus.scriptedInputLeft() > 0; ++i) device.pollReport();
  FUZZ_CHECK(bus.misuse().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  std::uint8_t mode = input.byte();
  std::vector<std::vector<std::uint8_t>> replies;
  std::vector<bool> silenceBefore;
  while (!input.empty() && replies.size() < 200) {
    std::uint8_t flags = input.byte();
    std::vector<std::uint8_t> reply = input.bytes(replyBytes);
    reply.resize(replyBytes, 0);
    replies.push_back(reply);
    silenceBefore.push_back((flags & 1) != 0);
  }

  SimHidBus& bus = SimHidBus::instance();
  bus.reset();
  int which = (mode >> 1) & 1;
  if (mode & 1) {
    replyDirectly(libraryReads[which], replies);
  } else {
    replyToLibraryRead(which, replies, silenceBefore);
  }
  FUZZ_CHECK(bus.outstanding() == SimResources{});
  FUZZ_CHECK(bus.misuse().empty());
  return 0;
}

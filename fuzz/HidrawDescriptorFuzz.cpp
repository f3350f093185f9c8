// Report descriptors against the parser that gives each output report its length on hidraw:
// the kernel passes the device's descriptor through unchanged, so it is the device's input.
//
// The first byte picks the form of the rest:
// - raw: the bytes are the descriptor, of any length and content;
// - well-formed: the bytes choose a sequence of items (report size, count and ID, output,
//   input and feature items, collections, push and pop, usages, long items) in the value
//   ranges the kernel accepts, encoded with any data size that holds the value, and cut off
//   at a chosen length.
// Every descriptor is parsed from a heap buffer of exactly its size (ASan sees any read past
// it). Properties: each length is 0 or 2 to 0xFFFF; a length other than 0 for a nonzero ID
// needs a Report ID item of that value in the bytes; every one of the 256 entries is written;
// a well-formed descriptor, cut anywhere, gives the lengths a small model computes from the
// items that fit whole.
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "OutputReportLengths.h"

namespace {

// The kernel's HID parser refuses larger report sizes and counts, and keeps four pushes.
constexpr std::uint32_t maxReportSize = 256;
constexpr std::uint32_t maxReportCount = 12288;
constexpr std::size_t maxPushDepth = 4;
constexpr std::size_t maxItems = 600;

std::vector<OutputReportLengths> parseTwice(const std::vector<std::uint8_t>& bytes) {
  std::uint8_t* exact = bytes.empty() ? nullptr : new std::uint8_t[bytes.size()];
  if (exact != nullptr) std::memcpy(exact, bytes.data(), bytes.size());
  std::vector<OutputReportLengths> results(2);
  std::memset(&results[0], 0x00, sizeof(OutputReportLengths));
  std::memset(&results[1], 0xA5, sizeof(OutputReportLengths));
  for (OutputReportLengths& lengths : results) parseOutputReportLengths(exact, bytes.size(), lengths);
  delete[] exact;
  return results;
}

bool hasReportIdItem(const std::vector<std::uint8_t>& bytes, unsigned id) {
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if ((bytes[i] & 0xFC) == 0x84 && (bytes[i] & 3) != 0 && bytes[i + 1] == id) return true;
  }
  return false;
}

// The properties every descriptor must meet; returns the lengths.
OutputReportLengths checkAnyDescriptor(const std::vector<std::uint8_t>& bytes) {
  std::vector<OutputReportLengths> results = parseTwice(bytes);
  FUZZ_CHECK(std::memcmp(&results[0], &results[1], sizeof(OutputReportLengths)) == 0);
  const OutputReportLengths& lengths = results[0];
  for (unsigned id = 0; id < 256; ++id) {
    FUZZ_CHECK(lengths.bytes[id] != 1);
    if (id != 0 && lengths.bytes[id] != 0) FUZZ_CHECK(hasReportIdItem(bytes, id));
  }
  return lengths;
}

// The global items that decide an output's size, as the model tracks them.
struct ModelState {
  std::uint32_t size = 0;
  std::uint32_t count = 0;
  std::uint8_t id = 0;
};

struct Model {
  ModelState state;
  std::vector<ModelState> pushed;
  std::uint64_t bits[256] = {};

  std::uint16_t length(unsigned id) const {
    if (bits[id] == 0) return 0;
    std::uint64_t bytes = 1 + (bits[id] + 7) / 8;
    return static_cast<std::uint16_t>(bytes > 0xFFFF ? 0xFFFF : bytes);
  }
};

// One short item: the prefix of its tag and type, and the value in the smallest data size
// that holds it or, as the input asks, a larger one.
void addShortItem(std::vector<std::uint8_t>& d, FuzzInput& input, std::uint8_t tagAndType, std::uint32_t value) {
  static constexpr unsigned dataBytes[] = {0, 1, 2, 4};
  unsigned smallest = value == 0 ? 0 : value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : 3;
  unsigned code = smallest + input.below(4 - smallest);
  d.push_back(static_cast<std::uint8_t>(tagAndType | code));
  for (unsigned i = 0; i < dataBytes[code]; ++i) d.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads items from the input, writes them into d and follows them in the model. Items whose
// end lies past cutAt are written but not followed.
void buildWellFormed(FuzzInput& input, std::vector<std::uint8_t>& d, Model& model, std::size_t cutAt) {
  for (std::size_t items = 0; !input.empty() && items < maxItems; ++items) {
    Model next = model;
    std::uint8_t kind = input.byte() % 12;
    switch (kind) {
      case 0:
        next.state.size = input.below(maxReportSize + 1);
        addShortItem(d, input, 0x74, next.state.size);
        break;
      case 1:
        next.state.count = input.below(maxReportCount + 1);
        addShortItem(d, input, 0x94, next.state.count);
        break;
      case 2:
        next.state.id = static_cast<std::uint8_t>(1 + input.below(255));
        addShortItem(d, input, 0x84, next.state.id);
        break;
      case 3:
        next.bits[next.state.id] += static_cast<std::uint64_t>(next.state.size) * next.state.count;
        addShortItem(d, input, 0x90, input.byte());
        break;
      case 4: addShortItem(d, input, 0x80, input.byte()); break;  // input
      case 5: addShortItem(d, input, 0xB0, input.byte()); break;  // feature
      case 6:
        if (next.pushed.size() == maxPushDepth) continue;
        next.pushed.push_back(next.state);
        addShortItem(d, input, 0xA4, 0);
        break;
      case 7:
        if (next.pushed.empty()) continue;
        next.state = next.pushed.back();
        next.pushed.pop_back();
        addShortItem(d, input, 0xB4, 0);
        break;
      case 8: addShortItem(d, input, 0xA0, input.below(7)); break;  // collection
      case 9: addShortItem(d, input, 0xC0, 0); break;               // end collection
      case 10: {
        // Usage page, usage, logical and physical extents, unit: sizes of nothing.
        static constexpr std::uint8_t others[] = {0x04, 0x08, 0x14, 0x18, 0x24, 0x28, 0x34, 0x44, 0x54, 0x64};
        addShortItem(d, input, others[input.below(sizeof(others))], input.word());
        break;
      }
      default: {
        // A long item: its data may hold any bytes, prefixes of short items included.
        std::vector<std::uint8_t> data = input.bytes(input.below(24));
        d.push_back(0xFE);
        d.push_back(static_cast<std::uint8_t>(data.size()));
        d.push_back(input.byte());
        d.insert(d.end(), data.begin(), data.end());
        break;
      }
    }
    if (d.size() <= cutAt) model = next;
  }
}

void checkWellFormed(FuzzInput& input) {
  std::size_t cutAt = input.word();
  std::vector<std::uint8_t> d;
  Model model;
  buildWellFormed(input, d, model, cutAt);
  if (d.size() > cutAt) d.resize(cutAt);
  OutputReportLengths lengths = checkAnyDescriptor(d);
  for (unsigned id = 0; id < 256; ++id) FUZZ_CHECK(lengths.bytes[id] == model.length(id));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  if (input.byte() & 1) {
    checkWellFormed(input);
  } else {
    checkAnyDescriptor(input.bytes(size));
  }
  return 0;
}

#include "OutputReportLengths.h"

namespace {

// The global items that decide an output item's size, and the depth of the Push stack kept.
struct GlobalState {
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint8_t reportId = 0;
};
constexpr int maxPushDepth = 8;

constexpr std::uint8_t longItemPrefix = 0xFE;
constexpr int typeMain = 0;
constexpr int typeGlobal = 1;
constexpr int tagOutput = 0x9;
constexpr int tagReportSize = 0x7;
constexpr int tagReportId = 0x8;
constexpr int tagReportCount = 0x9;
constexpr int tagPush = 0xA;
constexpr int tagPop = 0xB;

std::uint32_t itemData(const std::uint8_t* data, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
  return value;
}

}  // namespace

void parseOutputReportLengths(const std::uint8_t* descriptor, std::size_t size, OutputReportLengths& lengths) {
  std::uint64_t bits[256] = {};
  GlobalState state;
  GlobalState pushed[maxPushDepth];
  int depth = 0;

  std::size_t at = 0;
  while (at < size) {
    std::uint8_t prefix = descriptor[at];
    if (prefix == longItemPrefix) {
      if (at + 1 >= size) break;
      at += 3u + descriptor[at + 1];
      continue;
    }
    std::size_t dataSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
    if (at + 1 + dataSize > size) break;
    std::uint32_t value = itemData(descriptor + at + 1, dataSize);
    int type = (prefix >> 2) & 3;
    int tag = prefix >> 4;
    at += 1 + dataSize;

    if (type == typeMain && tag == tagOutput) {
      bits[state.reportId] += static_cast<std::uint64_t>(state.reportSize) * state.reportCount;
    } else if (type == typeGlobal) {
      switch (tag) {
        case tagReportSize: state.reportSize = value; break;
        case tagReportCount: state.reportCount = value; break;
        case tagReportId: state.reportId = static_cast<std::uint8_t>(value); break;
        case tagPush:
          if (depth < maxPushDepth) pushed[depth++] = state;
          break;
        case tagPop:
          if (depth > 0) state = pushed[--depth];
          break;
        default: break;
      }
    }
  }

  for (int id = 0; id < 256; ++id) {
    std::uint64_t total = bits[id] == 0 ? 0 : 1 + (bits[id] + 7) / 8;
    lengths.bytes[id] = static_cast<std::uint16_t>(total > 0xFFFF ? 0xFFFF : total);
  }
}

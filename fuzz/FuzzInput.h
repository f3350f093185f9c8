// The fuzzer's bytes read front to back as small values; past the end every read gives 0.
#ifndef FUZZ_FUZZINPUT_H
#define FUZZ_FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  std::uint16_t word() {
    std::uint16_t high = byte();
    return static_cast<std::uint16_t>((high << 8) | byte());
  }
  std::uint32_t below(std::uint32_t bound) { return bound == 0 ? 0 : word() % bound; }
  // Up to count bytes, fewer when the input ends.
  std::vector<std::uint8_t> bytes(std::size_t count) {
    std::size_t take = count < size_ - at_ ? count : size_ - at_;
    if (empty()) take = 0;
    std::vector<std::uint8_t> result(data_ + at_, data_ + at_ + take);
    at_ += take;
    return result;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A property the target checks; a violation ends the run as a crash that libFuzzer keeps.
#define FUZZ_CHECK(condition)                                                   \
  do {                                                                          \
    if (!(condition)) {                                                         \
      std::fprintf(stderr, "%s:%d: property violated: %s\n", __FILE__, __LINE__, \
                   #condition);                                                 \
      std::abort();                                                             \
    }                                                                           \
  } while (0)

#endif

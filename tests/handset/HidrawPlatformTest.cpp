// The parts of the hidraw platform that need no device: output report lengths from report
// descriptors, and the numeric order of the hidraw listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "HidrawListing.h"
#include "OutputReportLengths.h"

namespace {

struct LengthCase {
  const char* name;
  std::vector<std::uint8_t> descriptor;
  std::vector<std::pair<int, int>> expected;  // report ID, bytes (0: no output)
};

// Report ID, count, size and one output item; the report size comes before in each case.
const LengthCase lengthCases[] = {
    {"numbered reports of their own lengths",
     {0x75, 0x08, 0x85, 0x11, 0x95, 0x01, 0x91, 0x00, 0x85, 0x16, 0x95, 0x15, 0x91, 0x00, 0x85, 0x17, 0x95,
      0x06, 0x91, 0x00},
     {{0x11, 2}, {0x16, 22}, {0x17, 7}, {0x12, 0}}},
    {"input and feature items do not count",
     {0x75, 0x08, 0x85, 0x20, 0x95, 0x06, 0x81, 0x00, 0xB1, 0x00, 0x85, 0x11, 0x95, 0x01, 0x91, 0x00},
     {{0x20, 0}, {0x11, 2}}},
    {"bits rounded up to whole bytes, items of one ID summed",
     {0x85, 0x05, 0x75, 0x01, 0x95, 0x05, 0x91, 0x02, 0x75, 0x03, 0x95, 0x01, 0x91, 0x01},
     {{0x05, 2}}},
    {"unnumbered outputs under ID 0", {0x75, 0x08, 0x95, 0x03, 0x91, 0x02}, {{0, 4}}},
    {"two-byte count and a long item skipped",
     {0x75, 0x08, 0xFE, 0x02, 0x00, 0x91, 0x91, 0x85, 0x30, 0x96, 0x00, 0x01, 0x91, 0x00},
     {{0x30, 257}}},
    {"push and pop restore the global state",
     {0x75, 0x08, 0x95, 0x02, 0x85, 0x01, 0xA4, 0x85, 0x02, 0x95, 0x05, 0x91, 0x00, 0xB4, 0x91, 0x00},
     {{0x01, 3}, {0x02, 6}}},
    {"an item cut off at the end is ignored", {0x75, 0x08, 0x85, 0x11, 0x95, 0x01, 0x91, 0x00, 0x96, 0x01},
     {{0x11, 2}}},
    {"empty descriptor", {}, {{0, 0}, {0x11, 0}}},
};

class OutputLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(OutputLengths, FromDescriptor) {
  const LengthCase& c = GetParam();
  OutputReportLengths lengths;
  std::fill(std::begin(lengths.bytes), std::end(lengths.bytes), 0xEEEE);
  parseOutputReportLengths(c.descriptor.data(), c.descriptor.size(), lengths);
  for (const auto& [id, bytes] : c.expected) EXPECT_EQ(lengths.bytes[id], bytes) << "report " << id;
}

INSTANTIATE_TEST_SUITE_P(Descriptors, OutputLengths, ::testing::ValuesIn(lengthCases),
                         [](const ::testing::TestParamInfo<LengthCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

class HidrawListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hidraw-listing-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
  }
  void TearDown() override {
    for (const std::string& name : made) ::remove((directory + "/" + name).c_str());
    ::rmdir(directory.c_str());
  }
  void make(const std::string& name) {
    std::FILE* file = std::fopen((directory + "/" + name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    made.push_back(name);
  }
  std::vector<int> list(int capacity) {
    std::vector<int> numbers(static_cast<std::size_t>(capacity) + 1, -7);
    int count = listHidrawNumbers(directory.c_str(), numbers.data(), capacity);
    EXPECT_EQ(numbers[static_cast<std::size_t>(capacity)], -7) << "stored beyond the capacity";
    numbers.resize(static_cast<std::size_t>(count));
    return numbers;
  }

  std::string directory;
  std::vector<std::string> made;
};

TEST_F(HidrawListingTest, NumericOrderNotNameOrder) {
  for (const char* name : {"hidraw10", "hidraw2", "hidraw0", "hidraw9", "hidraw1"}) make(name);
  EXPECT_EQ(list(8), (std::vector<int>{0, 1, 2, 9, 10}));
}

TEST_F(HidrawListingTest, OtherEntriesAreNotListed) {
  for (const char* name : {"hidraw3", "hidraw", "hidraw4x", "input5", "xhidraw6", "hidraw-7"}) make(name);
  EXPECT_EQ(list(8), (std::vector<int>{3}));
}

TEST_F(HidrawListingTest, KeepsTheLowestWhenFull) {
  for (const char* name : {"hidraw5", "hidraw1", "hidraw7", "hidraw3", "hidraw0"}) make(name);
  EXPECT_EQ(list(3), (std::vector<int>{0, 1, 3}));
}

TEST_F(HidrawListingTest, MissingDirectoryListsNothing) {
  std::vector<int> numbers(4);
  EXPECT_EQ(listHidrawNumbers("/nonexistent/hidraw", numbers.data(), 4), 0);
}

}  // namespace

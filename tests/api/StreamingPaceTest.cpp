// The pace of the Linux session's thread for the rate of its busiest mouse.
#include <gtest/gtest.h>

#include <string>

#include "StreamingPace.h"

namespace {

constexpr int64_t ms = 1000000;
constexpr int64_t us = 1000;

struct PaceCase {
  const char* name;
  int64_t events;     // of the busiest mouse in a drain
  int64_t overNanos;  // since the drain before
  int64_t pace;       // the session's
  int64_t expected;
};

const PaceCase paceCases[] = {
    // A 1,000 Hz mouse sending X and Y: 3 events a millisecond leave the pace as it is.
    {"thousand_hertz", 6, 2 * ms, 2 * ms, 2 * ms},
    {"exactly_the_budget", 16, 2 * ms, 2 * ms, 2 * ms},
    {"a_quiet_spell_before", 3, 5000 * ms, 2 * ms, 2 * ms},
    // 4,000 Hz with X and Y: 24 events in 2 ms, so 16 come in 1.33 ms.
    {"four_thousand_hertz", 24, 2 * ms, 2 * ms, 1333333},
    // 8,000 Hz: 48 events in 2 ms, 16 in 0.67 ms.
    {"eight_thousand_hertz", 48, 2 * ms, 2 * ms, 666666},
    // The rate, not the count: the same mouse after the shorter pace gets the same one.
    {"eight_thousand_hertz_again", 16, 666666, 2 * ms, 666666},
    // A buffer found full says at least that rate.
    {"a_full_buffer", 127, 2 * ms, 2 * ms, 251968},
    {"faster_than_the_shortest", 1000, 2 * ms, 2 * ms, 250 * us},
    // A pace set shorter than the shortest stays.
    {"a_set_pace_below_the_shortest", 1000, 2 * ms, 100 * us, 100 * us},
    {"a_long_set_pace", 16, 2 * ms, 60000 * ms, 2 * ms},
    {"nothing_read", 0, 2 * ms, 2 * ms, 2 * ms},
    {"no_time_since", 48, 0, 2 * ms, 2 * ms},
};

class StreamingPace : public testing::TestWithParam<PaceCase> {};

TEST_P(StreamingPace, LetsAQuarterOfTheSmallestBufferComeInPerPace) {
  const PaceCase& c = GetParam();
  EXPECT_EQ(streamingPaceFor(c.events, c.overNanos, c.pace), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rates, StreamingPace, testing::ValuesIn(paceCases),
                         [](const testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

}  // namespace

// What one reader of a relative mouse (REL_X, REL_Y, REL_WHEEL, REL_HWHEEL and five buttons)
// reads after frames of REL_X (and REL_Y) went in unread. The kernel gives each reader of such a
// mouse a buffer of 128 events (8 packets of the 12 events the input core estimates a packet
// of it carries: SYN_REPORT, 4 axes, 7 for keys and MSC; at least 64, to a power of two), of
// which 127 can wait: the event that would be the 128th empties it and waits after
// SYN_DROPPED, with the rest of its frame. The same cases run over the kernel (uinput, in the
// virtual machine) and over the simulated evdev.
#ifndef TESTS_SUPPORT_EVDEVOVERFLOWCASES_H
#define TESTS_SUPPORT_EVDEVOVERFLOWCASES_H

#include <linux/input.h>
#include <unistd.h>

#include <ostream>
#include <vector>

struct EvdevRead {
  bool dropped = false;  // a SYN_DROPPED came
  int motions = 0;       // REL_X events after the last SYN_DROPPED (all, without one)
  int events = 0;        // events read in all, the markers included
  bool operator==(const EvdevRead& other) const {
    return dropped == other.dropped && motions == other.motions && events == other.events;
  }
};

inline std::ostream& operator<<(std::ostream& out, const EvdevRead& read) {
  return out << (read.dropped ? "dropped, " : "") << read.motions << " motions, " << read.events << " events";
}

struct EvdevOverflowCase {
  const char* name;
  int axes;    // 1: frames of REL_X 1 and SYN_REPORT; 2: of REL_X 1, REL_Y 1 and SYN_REPORT
  int frames;  // sent before the reader reads
  EvdevRead read;
};

inline const std::vector<EvdevOverflowCase>& evdevOverflowCases() {
  static const std::vector<EvdevOverflowCase> cases = {
      {"one_frame", 1, 1, {false, 1, 2}},
      {"just_fits", 1, 63, {false, 63, 126}},
      {"its_end_overflows", 1, 64, {true, 0, 2}},  // the 64th frame's SYN_REPORT is the 128th event
      {"a_frame_after_the_overflow", 1, 65, {true, 1, 4}},
      {"full_again", 1, 127, {true, 0, 2}},
      {"after_the_second_overflow", 1, 130, {true, 3, 8}},
      {"two_axes_just_fit", 2, 42, {false, 42, 126}},
      // The 43rd frame's REL_Y is the 128th event: its REL_X goes with what waited.
      {"two_axes_overflow_inside_a_frame", 2, 43, {true, 0, 3}},
      {"two_axes_a_frame_after", 2, 44, {true, 1, 6}},
  };
  return cases;
}

// Reads a non-blocking descriptor until it has nothing more.
inline EvdevRead readEverything(int fd) {
  EvdevRead read;
  input_event events[64];
  for (;;) {
    ssize_t got = ::read(fd, events, sizeof(events));
    if (got <= 0) return read;
    for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(input_event)); ++i) {
      ++read.events;
      if (events[i].type == EV_SYN && events[i].code == SYN_DROPPED) {
        read.dropped = true;
        read.motions = 0;
      } else if (events[i].type == EV_REL && events[i].code == REL_X) {
        ++read.motions;
      }
    }
  }
}

#endif

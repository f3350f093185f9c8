// A batch of input events read from one event device, translated one at a time, and the
// order in which the batches of several devices are merged.
#ifndef POINTER_EVDEV_EVDEVBATCH_H
#define POINTER_EVDEV_EVDEVBATCH_H

#include <linux/input.h>

namespace evdev {

struct EvdevBatch {
  static constexpr int capacity = 64;
  input_event inputs[capacity];
  int count;
  int next;

  bool empty() const { return next == count; }
  const input_event& peek() const { return inputs[next]; }
};

// The key state just read from the device covers the key events still waiting in its batch:
// translated after it, an older press would stand for good, its release already gone.
void forgetKeyEvents(EvdevBatch& batch);

// True when a happened before b by their time stamps (which are on one clock).
bool earlierInput(const input_event& a, const input_event& b);

}  // namespace evdev

#endif

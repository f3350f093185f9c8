// Reading the devices without blocking, merged by time stamp: each device's input is read
// in batches, and the earliest waiting input event of all devices is translated next. The
// devices report on the monotonic clock (set when they are opened), so that the stamps of
// different devices compare.
#include <cerrno>
#include <unistd.h>

#include "EvdevDriver.h"

namespace {

constexpr int batch = 64;

struct PendingInput {
  input_event inputs[batch];
  int count;
  int next;
  bool drained;  // nothing was waiting at its last read in this round
};

PendingInput pending[evdevDeviceTableSize];

// Reads the next batch of slot index into its pending input; false when nothing is waiting
// or the device is gone, which closes it and queues its disconnect.
bool refill(int32_t index) {
  EvdevSlot& slot = evdevTable[index];
  PendingInput& input = pending[index];
  input.count = input.next = 0;
  if (slot.fd < 0 || input.drained) return false;
  for (;;) {
    ssize_t got = ::read(slot.fd, input.inputs, sizeof(input.inputs));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;
    if (got <= 0) {
      ::close(slot.fd);
      slot.fd = -1;
      queueEvdevEvent(PointerEvent{EventDisconnect, index, 0, 0, 0, 0});
      break;
    }
    input.count = static_cast<int>(got / static_cast<ssize_t>(sizeof(input_event)));
    return input.count > 0;
  }
  input.drained = true;
  return false;
}

// The key state just read from the device covers the key events still waiting in its batch:
// translated after it, an older press would stand for good, its release already gone.
void forgetKeyEvents(PendingInput& input) {
  int kept = input.next;
  for (int i = input.next; i < input.count; ++i) {
    if (input.inputs[i].type != EV_KEY) input.inputs[kept++] = input.inputs[i];
  }
  input.count = kept;
}

bool earlier(const input_event& a, const input_event& b) {
  if (a.input_event_sec != b.input_event_sec) return a.input_event_sec < b.input_event_sec;
  return a.input_event_usec < b.input_event_usec;
}

}  // namespace

void readEvdevDevices() {
  for (int32_t i = 0; i < evdevCount; ++i) pending[i].drained = false;
  for (;;) {
    int32_t earliest = -1;
    for (int32_t i = 0; i < evdevCount; ++i) {
      PendingInput& input = pending[i];
      if (input.next == input.count && !refill(i)) continue;
      // On equal stamps the lower index goes first, so a frame is not split by another's.
      if (earliest < 0 || earlier(input.inputs[input.next], pending[earliest].inputs[pending[earliest].next])) {
        earliest = i;
      }
    }
    if (earliest < 0) return;
    PendingInput& chosen = pending[earliest];
    if (translateEvdevEvent(earliest, chosen.inputs[chosen.next++])) forgetKeyEvents(chosen);
  }
}

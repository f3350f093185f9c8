// Reading the devices without blocking, merged by time stamp: each device's input is read
// in batches, and the earliest waiting input event of all devices is translated next. The
// devices report on the monotonic clock (set when they are opened), so that the stamps of
// different devices compare.
#include <cerrno>
#include <unistd.h>

#include "EvdevBatch.h"
#include "EvdevDriver.h"

namespace evdev {

namespace {

struct PendingInput {
  EvdevBatch batch;
  bool drained;  // nothing was waiting at its last read in this round
};

PendingInput pending[deviceTableSize];

// Reads the next batch of slot index into its pending input; false when nothing is waiting
// or the device is gone, which closes it and queues its disconnect.
bool refill(int32_t index) {
  EvdevSlot& slot = state().devices[index];
  PendingInput& input = pending[index];
  input.batch.count = input.batch.next = 0;
  if (slot.fd < 0 || input.drained) return false;
  for (;;) {
    ssize_t got = ::read(slot.fd, input.batch.inputs, sizeof(input.batch.inputs));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;
    if (got <= 0) {
      ::close(slot.fd);
      slot.fd = -1;
      queueEvdevEvent(PointerEvent{EventDisconnect, index, 0, 0, 0, 0});
      break;
    }
    input.batch.count = static_cast<int>(got / static_cast<ssize_t>(sizeof(input_event)));
    return input.batch.count > 0;
  }
  input.drained = true;
  return false;
}

}  // namespace

void readEvdevDevices() {
  for (int32_t i = 0; i < state().deviceCount; ++i) pending[i].drained = false;
  for (;;) {
    int32_t earliest = -1;
    for (int32_t i = 0; i < state().deviceCount; ++i) {
      EvdevBatch& batch = pending[i].batch;
      if (batch.empty() && !refill(i)) continue;
      // On equal stamps the lower index goes first, so a frame is not split by another's.
      if (earliest < 0 || earlierInput(batch.peek(), pending[earliest].batch.peek())) earliest = i;
    }
    if (earliest < 0) return;
    EvdevBatch& chosen = pending[earliest].batch;
    if (translateEvdevEvent(earliest, chosen.inputs[chosen.next++])) forgetKeyEvents(chosen);
  }
}

}  // namespace evdev

#include "EvdevBatch.h"

namespace evdev {

void forgetKeyEvents(EvdevBatch& batch) {
  int kept = batch.next;
  for (int i = batch.next; i < batch.count; ++i) {
    if (batch.inputs[i].type != EV_KEY) batch.inputs[kept++] = batch.inputs[i];
  }
  batch.count = kept;
}

bool earlierInput(const input_event& a, const input_event& b) {
  if (a.input_event_sec != b.input_event_sec) return a.input_event_sec < b.input_event_sec;
  return a.input_event_usec < b.input_event_usec;
}

}  // namespace evdev

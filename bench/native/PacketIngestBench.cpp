// One raw-input packet read, translated and queued under the ring's lock over the
// simulated Raw Input world, against its floor.
#include <benchmark/benchmark.h>

#include "EventRing.h"
#include "IngestFloor.h"
#include "PointerApi.h"
#include "RawInputBinding.h"
#include "RawInputDriver.h"
#include "SimRawInput.h"
#include "SimWorld.h"

using namespace rawinput;

namespace {

constexpr std::size_t mousePacketBytes = sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE);

// A world with one mouse captured by the driver and one packet of it readable; null when
// the driver did not take the mouse.
HRAWINPUT capturedPacket() {
  rawsim::reset();
  rawsim::recordCalls(false);
  HANDLE mouse = rawsim::addMouse("\\\\?\\HID#VID_046D&PID_C077#7&1&0#{378de44c-56ef-11d1-bc8c-00a0c91405dd}");
  if (pointerInit() != 1) return nullptr;
  rawsim::postMouse(mouse, rawsim::relativeMotion(5, 0));
  auto packet = reinterpret_cast<HRAWINPUT>(rawsim::world().queue.back().lParam);
  rawsim::world().queue.clear();
  return packet;
}

// The packet stays readable, so each round reads the same one; the ring drops its oldest
// event once full, which costs no more than queueing into a free slot.
void rawInputPacket(benchmark::State& state) {
  HRAWINPUT packet = capturedPacket();
  if (packet == nullptr) {
    state.SkipWithError("the simulated mouse was not found");
    return;
  }
  for (auto _ : state) {
    readRawInput(packet);
    benchmark::DoNotOptimize(rawinput::state().events.tail);
  }
  pointerQuit();
}

// Stands in for the ring's lock while the own work is timed: the floor counts one lock.
void WINAPI lockNothing(CRITICAL_SECTION*) {}

// The library's own work in rawInputPacket: the packet as read, translated and queued, with
// the ring's lock bound to nothing for the loop, so that no simulated call is in the timing.
void rawInputPacketOwnWork(benchmark::State& state) {
  HRAWINPUT packet = capturedPacket();
  if (packet == nullptr) {
    state.SkipWithError("the simulated mouse was not found");
    return;
  }
  alignas(RAWINPUT) unsigned char bytes[mousePacketBytes];
  UINT size = sizeof bytes;
  bound.GetRawInputData(packet, RID_INPUT, bytes, &size, sizeof(RAWINPUTHEADER));
  const auto& read = *reinterpret_cast<const RAWINPUT*>(bytes);
  RawInputFunctions simulated = bound;
  bound.EnterCriticalSection = lockNothing;
  bound.LeaveCriticalSection = lockNothing;
  for (auto _ : state) {
    translateMouse(read);
    benchmark::DoNotOptimize(rawinput::state().events.tail);
  }
  bound = simulated;
  pointerQuit();
}

void rawInputPacketFloor(benchmark::State& state) { copyAndLock(state, mousePacketBytes); }

}  // namespace

BENCHMARK(rawInputPacket);
BENCHMARK(rawInputPacketOwnWork);
BENCHMARK(rawInputPacketFloor);

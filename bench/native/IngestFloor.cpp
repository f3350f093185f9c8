/*
 * Times one memcpy of the given size plus one uncontended lock and unlock per iteration, refusing
 * sizes above its 64-byte buffers.
 */
#include "IngestFloor.h"

#include <cstring>
#include <mutex>

namespace {

constexpr std::size_t largestPacket = 64;

}  // namespace

void copyAndLock(benchmark::State& state, std::size_t bytes) {
  if (bytes > largestPacket) {
    state.SkipWithError("packet larger than the floor's buffer");
    return;
  }
  unsigned char source[largestPacket] = {1, 2, 3};
  unsigned char target[largestPacket];
  std::mutex lock;
  for (auto _ : state) {
    // Keeps the compiler from dropping the copy as unused work.
    benchmark::DoNotOptimize(source);
    std::memcpy(target, source, bytes);
    lock.lock();
    benchmark::ClobberMemory();
    lock.unlock();
    benchmark::DoNotOptimize(target);
  }
}

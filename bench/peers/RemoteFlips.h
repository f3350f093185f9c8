// What the readers of the remote share: the flip and hold commands the helper runs, the reports
// it says it sent, and the code of an acceleration along X (1 for +2 g, 2 for +1 g, as the
// helper's flips give them).
#ifndef BENCH_PEERS_REMOTEFLIPS_H
#define BENCH_PEERS_REMOTEFLIPS_H

#include <cstdint>
#include <cstdlib>
#include <string>

constexpr int flipIntervalMs = 50;
// The remote's X acceleration in its own counts (the simulated remote's calibration has
// zero at 0x80 and one g at 0x9A): +1 g before the first flip and after each even one.
constexpr std::uint8_t flipOneG = 0x9A;
constexpr std::uint8_t flipTwoG = 0xB4;

inline std::string flipCommand(int flips, const std::string& stampsPath) {
  return "flips " + std::to_string(flips) + " " + std::to_string(flipIntervalMs) + " " + stampsPath;
}

// The helper's command to hold the remote still for that long.
inline std::string holdCommand(int seconds) { return "hold " + std::to_string(seconds * 1000); }

// The number of reports the remote sent, from the reply "sent N REPORTS" or "held REPORTS".
inline std::int64_t reportsSent(const std::string& reply) {
  std::size_t last = reply.rfind(' ');
  return last == std::string::npos ? 0 : std::atoll(reply.c_str() + last + 1);
}

// The code of an acceleration in g: above 1.5 g it is the +2 g of an odd flip.
inline int flipCode(double g) { return g > 1.5 ? 1 : 2; }

#endif

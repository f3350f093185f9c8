// The clock the reads' time-outs and the set-up's waits and rounds run on, in milliseconds:
// the system's monotonic clock, or the simulated bus's where the remotes are simulated.
#ifndef API_REMOTES_REMOTECLOCK_H
#define API_REMOTES_REMOTECLOCK_H

#include <cstdint>

std::int64_t remoteClockMs();

#endif

// The clock the reads' time-outs and the set-up's waits and rounds run on, in milliseconds:
// the system's monotonic clock, or the simulated bus's where the remotes are simulated.
#ifndef API_REMOTES_REMOTECLOCK_H
#define API_REMOTES_REMOTECLOCK_H

#include <cstdint>

std::int64_t remoteClockMs();

// After a read slice that found nothing: the system's clock has spent the slice waiting; the
// simulated bus's has not, so a reading thread of its own gives the other threads a real
// moment, as a slice would, instead of racing through simulated time.
void remoteIdlePause();

#endif

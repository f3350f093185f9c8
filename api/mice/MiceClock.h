// Now on the clock of System.nanoTime, for records the system stamps no time on.
#ifndef API_MICE_MICECLOCK_H
#define API_MICE_MICECLOCK_H

#include <stdint.h>

int64_t monotonicNanos();

#endif

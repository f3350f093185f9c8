// The mice of the one native session of a process: the event devices that are mice or
// absolute pointers, found when the session starts and whenever a node appears or becomes
// readable, read through one epoll set with a wake-up descriptor, and handed out as records
// (MiceRecords.h). All but wakeMice run on one thread at a time.
#ifndef API_MICE_MICEHUB_H
#define API_MICE_MICEHUB_H

#include <stdint.h>

// Starts the session with the mice present now; they are reported as added by the first
// collection. False when a session is running or the system refuses epoll or the wake-up.
bool startMice();

// Writes the records of what has happened since the last call into buffer, as many whole
// records as fit, waiting up to timeoutNanos (forever when negative) for the first one, or
// until wakeMice. Returns the number of records, 0 after a time-out or a wake-up, -1 when no
// session runs.
int32_t collectMice(uint8_t* buffer, uint32_t capacity, int64_t timeoutNanos);

// Ends the wait of collectMice at once, or the next one when none waits. Any thread; not
// after stopMice.
void wakeMice();

// Closes every device and the session; a new one may start.
void stopMice();

// The name, physical path and unique id of a mouse reported added and not yet reported
// removed before the last collection, as modified UTF-8; null for any other id.
const char* mouseName(int32_t id);
const char* mousePath(int32_t id);
const char* mouseSerial(int32_t id);

#endif

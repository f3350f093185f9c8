// The mice of the one native session of a process (on Linux the event devices that are mice or
// absolute pointers, on Windows Raw Input), read by a thread of the session's own into a ring
// of records (MiceRecords.h) that collections take them from. All but wakeMice and
// miceWaitingCount run on one thread at a time.
#ifndef API_MICE_MICEHUB_H
#define API_MICE_MICEHUB_H

#include <stdint.h>

// The Linux session's ring: the records it keeps, of which miceRingKeptRoom only for the
// added and removed records (about four seconds of two mice at 2,000 packets a second).
constexpr int32_t miceRingCapacity = 16384;
constexpr int32_t miceRingKeptRoom = 64;
// How often the Linux session's thread drains while input streams, by default and at most: the
// kernel's buffer of a reader holds 127 events of a mouse, 42 packets of X and Y (42 ms at
// 1,000 Hz, 5 ms at 8,000 Hz), and a mouse that would send a quarter of the smallest such
// buffer within the pace gets a shorter one (StreamingPace.h). Measured under emulation, 2 ms
// brought the thread below the plain reader's CPU per event (0.95x, against 1.59x at 1 ms)
// with its latency tail no worse (docs/performance.md).
constexpr int64_t defaultMiceStreamingPaceNanos = 2000000;

// Starts the session with the mice present now; they are reported as added by the first
// collection. False when a session is running or the system refuses epoll or the wake-up.
bool startMice();

// Writes the records of what has happened since the last call into buffer, as many whole
// records as fit, waiting up to timeoutNanos (forever when negative) for the first one, or
// until wakeMice. Returns the number of records, 0 after a time-out or a wake-up, -1 when no
// session runs. One that does not wait first reads what the devices hold, where the system
// lets a collection do so (Linux) and the session's thread is not reading them at the moment.
int32_t collectMice(uint8_t* buffer, uint32_t capacity, int64_t timeoutNanos);

// Ends the wait of collectMice at once, or the next one when none waits. Any thread; not
// after stopMice.
void wakeMice();

// Ends the session's thread, closes every device and the session; a new one may start.
void stopMice();

// The count of records waiting for a collection, stored with release order whenever it
// changes: a reader that finds 0 may skip the collection. Valid for the life of the process.
const int32_t* miceWaitingCount();

// Whether the session's thread finds input streaming, stored with release order whenever it
// changes: while it is 0 and no records wait, a collection that does not wait finds nothing,
// and a reader may skip it. Valid for the life of the process; always 0 where a collection
// does not read the devices itself.
const int32_t* miceStreaming();

// The packets the ring dropped since the session started, over all mice.
uint32_t miceDropped();

// Sets the Linux session's longest streaming pace (0: the default), for measurements; before
// startMice.
void setMiceStreamingPace(int64_t nanos);

// The name, physical path and unique id of a mouse reported added and not yet reported
// removed before the last collection, as modified UTF-8; null for any other id.
const char* mouseName(int32_t id);
const char* mousePath(int32_t id);
const char* mouseSerial(int32_t id);

#endif

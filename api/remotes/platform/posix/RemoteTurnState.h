/*
 * The lock guards RemoteTurn's busy flag and writer count; changed announces a give.
 */
#ifndef API_REMOTES_PLATFORM_POSIX_REMOTETURNSTATE_H
#define API_REMOTES_PLATFORM_POSIX_REMOTETURNSTATE_H

#include <condition_variable>
#include <mutex>

struct RemoteTurnState {
  std::mutex lock;
  std::condition_variable changed;
};

#endif

// Whose turn it is at one remote's device: the reader's slices of waiting and the writes of
// other threads (LEDs, rumble, close) take turns, writers first, since on Windows a device's
// one overlapped record carries either a read or a write. Each platform file keeps its own
// lock and condition in RemoteTurnState.h.
#ifndef API_REMOTES_REMOTETURN_H
#define API_REMOTES_REMOTETURN_H

#include "RemoteTurnState.h"

class RemoteTurn {
 public:
  RemoteTurn() = default;
  RemoteTurn(const RemoteTurn&) = delete;
  RemoteTurn& operator=(const RemoteTurn&) = delete;

  void takeForRead();   // waits while the device is in use or a writer waits
  void takeForWrite();  // waits while the device is in use
  void give();

 private:
  RemoteTurnState state_;
  bool busy_ = false;
  int writersWaiting_ = 0;
};

// Holds a turn for a scope.
class RemoteTurnHeld {
 public:
  RemoteTurnHeld(RemoteTurn& turn, bool writing) : turn_(turn) {
    if (writing) {
      turn.takeForWrite();
    } else {
      turn.takeForRead();
    }
  }
  ~RemoteTurnHeld() { turn_.give(); }
  RemoteTurnHeld(const RemoteTurnHeld&) = delete;
  RemoteTurnHeld& operator=(const RemoteTurnHeld&) = delete;

 private:
  RemoteTurn& turn_;
};

// Lets other threads run while this one waits for them.
void remoteYield();

#endif

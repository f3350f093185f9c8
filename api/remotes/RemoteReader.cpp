/*
 * Runs one thread that alternates between sending wishes and reading the session, until a read
 * reports the remote gone. Callers and thread share only atomics and the mailbox.
 */
#include "RemoteReader.h"

#include "RemoteClock.h"

bool RemoteReader::start(const char* name) {
  ledsWished_.store(noWish);
  rumbleWished_.store(noWish);
  int expected = idle;
  // A thread that has ended by itself still counts as reading, so a new start is refused until
  // join has brought the phase back to idle.
  if (!phase_.compare_exchange_strong(expected, reading)) return false;
  if (thread_.start(run, this, name)) return true;
  phase_.store(idle);
  return false;
}

void RemoteReader::wishLeds(std::uint32_t leds) { ledsWished_.store(static_cast<std::int32_t>(leds & 0x0F)); }

void RemoteReader::wishRumble(bool on) { rumbleWished_.store(on ? 1 : 0); }

void RemoteReader::join() {
  int expected = reading;
  if (phase_.compare_exchange_strong(expected, joining)) {
    thread_.join();
    phase_.store(idle);
    return;
  }
  while (phase_.load() == joining) remoteYield();
}

void RemoteReader::run(void* reader) { static_cast<RemoteReader*>(reader)->readUntilGone(); }

void RemoteReader::readUntilGone() {
  RemoteRecord record;
  for (;;) {
    sendWishes();
    std::int32_t result = session_.read(record, remoteReadSliceMs);
    if (result == remoteReadGone) break;
    if (result == remoteReadState) {
      mailbox_.publish(record);
    } else {
      remoteIdlePause();
    }
  }
  mailbox_.publishGone();
}

void RemoteReader::sendWishes() {
  // Taking and clearing in one step loses no wish stored meanwhile; of several wishes between two
  // passes, the last wins.
  std::int32_t leds = ledsWished_.exchange(noWish);
  if (leds != noWish) session_.setLeds(static_cast<std::uint32_t>(leds));
  std::int32_t rumble = rumbleWished_.exchange(noWish);
  if (rumble != noWish) session_.setRumble(rumble == 1);
}

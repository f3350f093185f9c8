// An open remote's own reading thread: it runs the session's reads (so the set-up, battery and
// MotionPlus rounds go on as they would for any reader) and leaves each record in the mailbox;
// it sends the LEDs and rumble asked for between two read slices, so that whoever asks never
// waits for the device. When the remote goes, or the session closes, it says so in the
// mailbox and ends.
#ifndef API_REMOTES_REMOTEREADER_H
#define API_REMOTES_REMOTEREADER_H

#include <atomic>
#include <cstdint>

#include "RemoteMailbox.h"
#include "RemoteSession.h"
#include "NativeThread.h"

class RemoteReader {
 public:
  RemoteReader(RemoteSession& session, RemoteMailbox& mailbox) : session_(session), mailbox_(mailbox) {}
  RemoteReader(const RemoteReader&) = delete;
  RemoteReader& operator=(const RemoteReader&) = delete;

  // name: what the system's tools call the thread.
  bool start(const char* name);
  // Asks for LEDs or rumble; the thread sends it within one read slice.
  void wishLeds(std::uint32_t leds);
  void wishRumble(bool on);
  // Once the session is closed: waits until the thread has ended (within one read slice);
  // from several threads at once, each returns once it has.
  void join();
  bool running() const { return phase_.load() != idle; }

 private:
  static constexpr std::int32_t noWish = -1;
  enum Phase : int { idle, reading, joining };

  static void run(void* reader);
  void readUntilGone();
  void sendWishes();

  RemoteSession& session_;
  RemoteMailbox& mailbox_;
  NativeThread thread_;
  std::atomic<int> phase_{idle};
  std::atomic<std::int32_t> ledsWished_{noWish};
  std::atomic<std::int32_t> rumbleWished_{noWish};
};

#endif

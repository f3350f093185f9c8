// The harness and its driver script take turns through marker files in a shared directory.
// Each round N of X input goes:
//   harness "prepare<N>"  -> the script sets the round up (e.g. starts another process)
//   script  "prepared<N>" -> the harness discards what the set-up caused
//   harness "ready<N>"    -> the script sends the round's input
//   script  "done<N>"     -> the harness takes the round's events
//   harness "received<N>" -> the script tears the round's set-up down
#ifndef TESTS_WINE_HARNESS_HANDSHAKE_H
#define TESTS_WINE_HARNESS_HANDSHAKE_H

#include <string>

class Handshake {
 public:
  explicit Handshake(const std::string& directory) : directory_(directory) {}

  bool askPrepare(int round) const { return create("prepare" + std::to_string(round)); }
  bool prepared(int round) const { return exists("prepared" + std::to_string(round)); }
  bool signalReady(int round) const { return create("ready" + std::to_string(round)); }
  bool inputSent(int round) const { return exists("done" + std::to_string(round)); }
  bool signalReceived(int round) const { return create("received" + std::to_string(round)); }

  bool create(const std::string& marker) const;
  bool exists(const std::string& marker) const;

 private:
  std::string path(const std::string& marker) const { return directory_ + "\\" + marker; }

  std::string directory_;
};

#endif

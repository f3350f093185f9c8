// The soak's virtual Wii Remotes (uhid), of both products: plugged and unplugged, also in the
// middle of a read, and made to misbehave for a while: silent, answering late, answering
// every memory read with an error, sending status reports unasked, an extension plugged or
// pulled. Each holds two buttons that no other present remote holds, so the JVM can tell
// which remote a session of its reached.
#ifndef TESTS_KERNEL_GUEST_SOAKREMOTES_H
#define TESTS_KERNEL_GUEST_SOAKREMOTES_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SoakChannel.h"
#include "UhidRemote.h"

struct SoakRemote {
  int id = 0;
  std::uint16_t product = 0;
  std::uint16_t buttons = 0;
  std::unique_ptr<UhidRemote> device;
  std::atomic<bool> errorAnswers{false};
  std::atomic<bool> removeAtNextRead{false};
  std::atomic<bool> removalDue{false};
};

class SoakRemotes {
 public:
  SoakRemotes(std::mt19937& random, SoakChannel& channel) : random_(random), channel_(channel) {}

  std::size_t present() const { return present_.size(); }
  void plug();
  void unplug();
  // A random misbehaviour (or good behaviour again) on a random remote.
  void misbehave();
  // Unplugs the remotes whose removal at a read request has come.
  void removeDue();
  void unplugAll();

 private:
  void remove(std::size_t index, const char* when);
  void announce(const SoakRemote& remote, const std::string& what);
  void sendStatus(SoakRemote& remote);

  std::mt19937& random_;
  SoakChannel& channel_;
  std::vector<std::unique_ptr<SoakRemote>> present_;
  int serial_ = 0;
};

#endif

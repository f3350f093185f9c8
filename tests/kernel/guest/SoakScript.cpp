// The script runs in rounds. Each round begins with the JVM drained (every event sent so far
// has reached it) and the set of mice changed, after which the JVM lists the mice again;
// then come random steps. Steps that need the reader held still (a drag across a flood, the
// ring round) ask the JVM to stop polling for their length. Every third round has a crowd
// of mice and one ring round: each mouse gets as many events as the kernel keeps for a
// reader, and together more than the pointer library's ring holds, so the ring drops its
// oldest events by a number known in advance.
#include "SoakScript.h"

#include <chrono>
#include <unistd.h>

#include "SoakMice.h"
#include "SoakRemotes.h"

namespace {

constexpr int maxRemotes = 3;
constexpr int crowd = 14;
constexpr int ringFrames = 31;           // 124 kernel events: within the 128 kept per reader
constexpr unsigned long long ringCapacity = 1023;
constexpr int dragFloodFrames = 100;     // 300 kernel events: past the 128 kept per reader

using Clock = std::chrono::steady_clock;

class Soak {
 public:
  explicit Soak(unsigned seed) : random_(seed), mice_(random_), remotes_(random_, channel_) {}

  int run(int seconds);

 private:
  bool ask(const std::string& request, const std::string& reply) {
    std::string rest;
    if (channel_.ask(request, reply, rest)) return true;
    channel_.say("note the JVM did not answer " + request);
    failed_ = true;
    return false;
  }
  bool beginRound(int round);
  bool step();
  bool dragAcrossFlood();
  bool ringRound();
  void idle(int ms);
  void report();

  std::mt19937 random_;
  SoakChannel channel_;
  SoakMice mice_;
  SoakRemotes remotes_;
  bool failed_ = false;
};

void Soak::idle(int ms) {
  for (int waited = 0; waited <= ms; waited += 5) {
    remotes_.removeDue();
    ::usleep(5000);
  }
}

bool Soak::beginRound(int round) {
  if (!ask("pause", "paused")) return false;
  std::size_t wanted = round % 3 == 2 ? crowd : 1 + random_() % 6;
  while (mice_.present() > wanted) mice_.unplug(false);
  // A few mice are replaced by new ones each round.
  for (std::size_t i = random_() % 3; i > 0 && mice_.present() > 0; --i) mice_.unplug(false);
  while (mice_.present() < wanted) {
    if (!mice_.plug()) {
      channel_.say("note a mouse could not be made");
      break;
    }
  }
  return ask("rescan " + std::to_string(mice_.present()), "rescanned");
}

bool Soak::dragAcrossFlood() {
  if (mice_.present() == 0) return true;
  if (!ask("stall", "stalled")) return false;
  SoakMouse& mouse = mice_.pick();
  int button = static_cast<int>(random_() % 5);
  mice_.press(mouse, button, true);
  if (!ask("peek", "peeked")) return false;
  mice_.press(mouse, button, false);
  mice_.motion(mouse, dragFloodFrames);
  channel_.say("resume");
  return true;
}

bool Soak::ringRound() {
  if (!ask("stall", "stalled")) return false;
  unsigned long long queued = mice_.fillEach(ringFrames);
  channel_.say("ring " + std::to_string(queued) + " " + std::to_string(queued > ringCapacity ? queued - ringCapacity : 0));
  channel_.say("resume");
  return ask("peek", "peeked");
}

bool Soak::step() {
  unsigned pick = random_() % 100;
  const char* kind = nullptr;
  if (pick < 25) {
    mice_.move(1 + static_cast<int>(random_() % 20));
    kind = "move";
  } else if (pick < 40) {
    mice_.click();
    kind = "click";
  } else if (pick < 48) {
    mice_.scroll(1 + static_cast<int>(random_() % 5));
    kind = "scroll";
  } else if (pick < 56) {
    mice_.flood(150 + static_cast<int>(random_() % 450));
    kind = "flood";
  } else if (pick < 61) {
    if (!dragAcrossFlood()) return false;
    kind = "drag-flood";
  } else if (pick < 64) {
    mice_.unplug(true);
    kind = "unplug-unread";
  } else if (pick < 70) {
    if (remotes_.present() < static_cast<std::size_t>(maxRemotes)) remotes_.plug();
  } else if (pick < 74) {
    remotes_.unplug();
  } else if (pick < 88) {
    remotes_.misbehave();
  }
  // Which mouse each step reached, so that the JVM can tell what came before a fault.
  if (kind != nullptr && mice_.present() > 0) channel_.say(std::string("step ") + kind + " " + mice_.lastPicked());
  return true;
}

void Soak::report() {
  for (const auto& mouse : mice_.all()) {
    channel_.say("mouse " + mouse->name + " sent " + std::to_string(mouse->sent) + " buttons " +
                 std::to_string(mouse->buttonsSent) + " lastburst " +
                 std::to_string(mouse->lastBurst) + " unread-at-unplug " + (mouse->unpluggedUnread ? "1" : "0"));
  }
}

int Soak::run(int seconds) {
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
  remotes_.plug();
  for (int round = 0; !failed_ && Clock::now() < deadline; ++round) {
    if (!beginRound(round)) break;
    if (round % 3 == 2 && !ringRound()) break;
    for (int steps = 10 + static_cast<int>(random_() % 30); steps > 0 && Clock::now() < deadline; --steps) {
      if (!step()) break;
      idle(static_cast<int>(random_() % 30));
    }
  }
  if (!failed_ && ask("pause", "paused")) {
    report();
    mice_.unplugAll();
    remotes_.unplugAll();
    ask("done", "bye");
  }
  return failed_ ? 1 : 0;
}

}  // namespace

int runSoak(unsigned seed, int seconds) { return Soak(seed).run(seconds); }

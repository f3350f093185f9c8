// The soak's virtual mice (uinput): plugged and unplugged, moved, clicked and scrolled in
// frames, flooded past the kernel's buffer for each reader. Each mouse counts the events it
// sent that the pointer library turns into one Java event each (motion on one axis, a
// button, a wheel step; the helper never sends a zero motion or an auto-repeat), and the
// size of the last burst before it was unplugged while events were still unread.
#ifndef TESTS_KERNEL_GUEST_SOAKMICE_H
#define TESTS_KERNEL_GUEST_SOAKMICE_H

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "UinputDevice.h"

struct SoakMouse {
  std::string name;
  std::unique_ptr<UinputDevice> device;
  unsigned long long sent = 0;
  unsigned long long buttonsSent = 0;  // of them presses and releases
  unsigned long long lastBurst = 0;  // events of the burst that ended in an unplug
  bool unpluggedUnread = false;
};

class SoakMice {
 public:
  explicit SoakMice(std::mt19937& random) : random_(random) {}

  std::size_t present() const { return present_.size(); }
  bool plug();
  // Unplugs a random mouse; with unread, right after a burst of motion the reader has not
  // yet taken, else one that was drained.
  void unplug(bool unread);
  void unplugAll();

  // On a random mouse: frames of motion, a click (press and release), wheel steps.
  void move(int frames);
  void click();
  void scroll(int steps);
  // Frames of motion with clicks among them, in one go; more than the kernel keeps for a
  // reader that does not keep up.
  void flood(int frames);
  // The steps of a drag across a flood, for a reader the JVM holds still in between.
  SoakMouse& pick();
  void press(SoakMouse& mouse, int button, bool down);
  void motion(SoakMouse& mouse, int frames);
  // Frames on every present mouse that each move and scroll, so that a frame is three
  // library events and four kernel events (with its SYN_REPORT); returns the library events.
  unsigned long long fillEach(int frames);

  // The name of the mouse the last step picked.
  const std::string& lastPicked() const { return lastPicked_; }

  // Every mouse that existed, the present ones included, in the order plugged.
  const std::vector<std::unique_ptr<SoakMouse>>& all() const { return all_; }

 private:
  void send(SoakMouse& mouse, const std::vector<InputChange>& changes);
  std::int32_t step();

  std::mt19937& random_;
  std::vector<std::unique_ptr<SoakMouse>> all_;
  std::vector<SoakMouse*> present_;
  int serial_ = 0;
  std::string lastPicked_;
};

#endif

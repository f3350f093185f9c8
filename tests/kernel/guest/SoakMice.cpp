/*
 * Makes mice, sends random input through them and keeps the tally of what each one sent. all_ owns
 * every mouse for good, while present_ points to those still plugged in, so the counts outlive an
 * unplug. Steps pick from present_ with the shared random generator, and their events pass through
 * send, which does the counting.
 */
#include "SoakMice.h"

#include <linux/input.h>

namespace {

constexpr std::uint16_t buttons[] = {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA};

}  // namespace

bool SoakMice::plug() {
  auto mouse = std::make_unique<SoakMouse>();
  mouse->name = "soak-mouse-" + std::to_string(++serial_);
  mouse->device = std::make_unique<UinputDevice>(UinputKind::RelativeMouse, mouse->name);
  if (!mouse->device->ready()) return false;
  // The plain pointer stays valid when all_ grows: only the unique_ptr moves, not the mouse it
  // owns.
  present_.push_back(mouse.get());
  all_.push_back(std::move(mouse));
  return true;
}

void SoakMice::unplug(bool unread) {
  if (present_.empty()) return;
  std::size_t index = random_() % present_.size();
  SoakMouse& mouse = *present_[index];
  lastPicked_ = mouse.name;
  if (unread) {
    unsigned long long before = mouse.sent;
    motion(mouse, 1 + static_cast<int>(random_() % 40));
    // Two events a frame, so a burst of 40 frames gives 80.
    mouse.lastBurst = mouse.sent - before;
    mouse.unpluggedUnread = true;
  }
  mouse.device->destroy();
  present_.erase(present_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SoakMice::unplugAll() {
  for (SoakMouse* mouse : present_) mouse->device->destroy();
  present_.clear();
}

SoakMouse& SoakMice::pick() {
  // At least one mouse must be present, or the modulo divides by zero.
  SoakMouse& mouse = *present_[random_() % present_.size()];
  lastPicked_ = mouse.name;
  return mouse;
}

std::int32_t SoakMice::step() {
  // From 1 to 20 before the sign, never 0, because the kernel drops a relative motion of zero and
  // the count would be too high.
  std::int32_t value = 1 + static_cast<std::int32_t>(random_() % 20);
  return random_() % 2 ? value : -value;
}

void SoakMice::send(SoakMouse& mouse, const std::vector<InputChange>& changes) {
  mouse.device->send(changes);
  mouse.sent += changes.size();
}

void SoakMice::press(SoakMouse& mouse, int button, bool down) {
  send(mouse, {{EV_KEY, buttons[button], down ? 1 : 0}});
  ++mouse.buttonsSent;
}

void SoakMice::motion(SoakMouse& mouse, int frames) {
  for (int i = 0; i < frames; ++i) send(mouse, {{EV_REL, REL_X, step()}, {EV_REL, REL_Y, step()}});
}

unsigned long long SoakMice::fillEach(int frames) {
  unsigned long long total = 0;
  for (SoakMouse* mouse : present_) {
    for (int i = 0; i < frames; ++i) send(*mouse, {{EV_REL, REL_X, step()}, {EV_REL, REL_Y, step()}, {EV_REL, REL_WHEEL, 1}});
    // For example, 14 mice with 31 frames each give 14 * 93 = 1302.
    total += 3ull * static_cast<unsigned>(frames);
  }
  return total;
}

void SoakMice::move(int frames) {
  if (!present_.empty()) motion(pick(), frames);
}

void SoakMice::click() {
  if (present_.empty()) return;
  SoakMouse& mouse = pick();
  int button = static_cast<int>(random_() % 5);
  // Press and release go out as separate sends, so each is a frame of its own.
  press(mouse, button, true);
  press(mouse, button, false);
}

void SoakMice::scroll(int steps) {
  if (present_.empty()) return;
  SoakMouse& mouse = pick();
  for (int i = 0; i < steps; ++i) send(mouse, {{EV_REL, REL_WHEEL, random_() % 2 ? 1 : -1}});
}

void SoakMice::flood(int frames) {
  if (present_.empty()) return;
  SoakMouse& mouse = pick();
  for (int i = 0; i < frames; ++i) {
    if (random_() % 16 == 0) {
      int button = static_cast<int>(random_() % 5);
      press(mouse, button, true);
      press(mouse, button, false);
    } else {
      motion(mouse, 1);
    }
  }
}

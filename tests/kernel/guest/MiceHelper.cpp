// Mice on uinput for KernelMiceTest, made and moved on command while a JVM reads them. It
// prints "ready", then answers one command per line on standard input:
//   plug N PHYS       mouse N ("Herd Twin Mouse", one model for all) appears at PHYS -> "plugged"
//   unplug N          mouse N goes away                                        -> "unplugged"
//   move N DX DY      one frame with both axes                                 -> "moved"
//   wheels N V H      one frame with both wheels                               -> "turned"
//   flood N COUNT     COUNT frames of motion with a left press after a third and its release
//                     after two thirds, then one wheel step as the end mark    -> "flooded"
//   quit
#include <linux/input.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "UinputDevice.h"

namespace {

// The frames of a flood go out in bursts the size of the kernel's smallest reader buffer,
// with a pause between them, so that a reader that keeps up loses nothing in the kernel and
// the flood reaches the session's own queue.
constexpr int framesPerBurst = 16;
constexpr useconds_t burstPauseMicros = 200;

void flood(UinputDevice& mouse, int count) {
  for (int i = 0; i < count; ++i) {
    if (i == count / 3) mouse.send({{EV_KEY, BTN_LEFT, 1}});
    if (i == 2 * count / 3) mouse.send({{EV_KEY, BTN_LEFT, 0}});
    mouse.send({{EV_REL, REL_X, 1}});
    if (i % framesPerBurst == 0) usleep(burstPauseMicros);
  }
  mouse.send({{EV_REL, REL_WHEEL, 1}});
}

}  // namespace

int main() {
  std::map<int, std::unique_ptr<UinputDevice>> mice;
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    std::string command;
    int number = -1;
    words >> command >> number;
    auto found = mice.find(number);
    UinputDevice* mouse = found != mice.end() ? found->second.get() : nullptr;
    if (command == "plug") {
      std::string phys;
      words >> phys;
      auto made = std::make_unique<UinputDevice>(UinputKind::RelativeMouse, "Herd Twin Mouse", phys);
      bool ready = made->ready();
      mice[number] = std::move(made);
      std::cout << (ready ? "plugged" : "failed") << std::endl;
    } else if (command == "unplug" && mouse != nullptr) {
      mice.erase(found);
      std::cout << "unplugged" << std::endl;
    } else if (command == "move" && mouse != nullptr) {
      int dx = 0, dy = 0;
      words >> dx >> dy;
      mouse->send({{EV_REL, REL_X, dx}, {EV_REL, REL_Y, dy}});
      std::cout << "moved" << std::endl;
    } else if (command == "wheels" && mouse != nullptr) {
      int vertical = 0, horizontal = 0;
      words >> vertical >> horizontal;
      mouse->send({{EV_REL, REL_WHEEL, vertical}, {EV_REL, REL_HWHEEL, horizontal}});
      std::cout << "turned" << std::endl;
    } else if (command == "flood" && mouse != nullptr) {
      int count = 0;
      words >> count;
      flood(*mouse, count);
      std::cout << "flooded" << std::endl;
    } else if (command == "quit") {
      break;
    } else {
      std::cout << "unknown" << std::endl;
    }
  }
  return 0;
}

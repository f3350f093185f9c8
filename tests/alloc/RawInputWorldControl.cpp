/*
 * Drives the simulated Raw Input world by mouse number: resetMice stores the handles that the
 * other functions index, so it runs first and numbers stay below its count.
 */
#include <string>
#include <vector>

#include "SimRawInput.h"
#include "WorldControl.h"

namespace {

std::vector<HANDLE> mice;

}  // namespace

void resetMice(int count) {
  rawsim::reset();
  mice.clear();
  for (int i = 0; i < count; ++i) {
    // The device path and the registry key share this string, so they match: mouse 1 has PID_C011
    // in both.
    std::string instance = "HID#VID_046D&PID_C0" + std::to_string(10 + i) + "#7&1&" + std::to_string(i);
    mice.push_back(rawsim::addMouse("\\\\?\\" + instance + "#{378de44c-56ef-11d1-bc8c-00a0c91405dd}"));
    rawsim::setDeviceDescription("System\\CurrentControlSet\\Enum\\" + instance, "Mouse " + std::to_string(i));
  }
}

void postMotion(int mouse, int packets) {
  for (int i = 0; i < packets; ++i) rawsim::postMouse(mice[static_cast<std::size_t>(mouse)], rawsim::relativeMotion(i + 1, 0));
}

void unplugMouse(int mouse) { rawsim::unplug(mice[static_cast<std::size_t>(mouse)]); }

#include "PointerApi.h"

#include "PointerDriver.h"

const PointerDriver* activeDriver = nullptr;

int32_t pointerInit() {
  if (activeDriver != nullptr) return -1;
  int32_t result = -1;
  for (const PointerDriver* const* driver = driverTable; *driver != nullptr; ++driver) {
    int32_t found = (*driver)->init();
    if (found > result) result = found;
    if (found > 0) {
      activeDriver = *driver;
      break;
    }
  }
  return result;
}

void pointerQuit() {
  if (activeDriver != nullptr) activeDriver->quit();
  activeDriver = nullptr;
}

const char* pointerDeviceName(int32_t index) {
  if (activeDriver == nullptr) return nullptr;
  return activeDriver->deviceName(static_cast<uint32_t>(index));
}

bool pointerPollEvent(PointerEvent& event) {
  // Drivers leave fields they have no value for untouched; those reach Java as 0.
  event = PointerEvent{};
  if (activeDriver == nullptr) return false;
  return activeDriver->pollEvent(&event) != 0;
}

bool pointerPeekEvent(PointerEvent& event) {
  event = PointerEvent{};
  if (activeDriver == nullptr) return false;
  return activeDriver->peekEvent(&event) != 0;
}

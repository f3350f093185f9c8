// Hostile raw-input packets through the capture window: any size, any type, any device
// handle (those of the listed mice among them), any flags, motion and button data, and
// packets that the platform copies only in part, posted as WM_INPUT between polls.
//
// Properties beyond "no crash": the events polled are exactly those of a small model of
// the translation rules and of the ring (at most 1023 held; when full, the oldest motion
// event goes, or the oldest of all when no motion is held), so every event's device is below
// the device count; an unplugged mouse is reported once; no lock is held between calls;
// after Quit the world holds nothing and has seen no misuse.
#include <algorithm>
#include <cstring>
#include <deque>

#include "FuzzInput.h"
#include "PointerApi.h"
#include "RawInputPlatform.h"
#include "SimRawInput.h"

namespace {

constexpr std::size_t packetBound = 1024;  // larger packets are not read
constexpr std::size_t mousePacketSize = sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE);
constexpr std::size_t ringCapacity = 1023;

struct Posted {
  std::vector<unsigned char> bytes;
  std::optional<UINT> copied;
};

class Model {
 public:
  Model(const std::vector<HANDLE>& handles) : slots_(handles) {}

  void post(const Posted& packet) { posted_.push_back(packet); }
  void pump() {
    for (const Posted& packet : posted_) translate(packet);
    posted_.clear();
  }
  bool take(PointerEvent& event) {
    if (ring_.empty()) return false;
    event = ring_.front();
    ring_.pop_front();
    return true;
  }
  bool holdsEvents() const { return !ring_.empty() || !posted_.empty(); }
  void gone(int32_t device) { slots_[device] = nullptr; }
  HANDLE slot(int32_t device) const { return slots_[device]; }

 private:
  static bool motion(int32_t type) { return type == EventAbsMotion || type == EventRelMotion; }

  void queue(int32_t type, int32_t device, int32_t item, int32_t value) {
    ring_.push_back(PointerEvent{type, device, item, value, 0, 0});
    if (ring_.size() <= ringCapacity) return;
    auto oldestMotion = std::find_if(ring_.begin(), ring_.end(), [](const PointerEvent& e) { return motion(e.type); });
    ring_.erase(oldestMotion != ring_.end() ? oldestMotion : ring_.begin());
  }

  void translate(const Posted& packet) {
    std::size_t size = packet.bytes.size();
    if (size < mousePacketSize || size > packetBound) return;
    if (packet.copied && *packet.copied != size) return;
    RAWINPUT input;
    std::memcpy(&input, packet.bytes.data(), sizeof input < size ? sizeof input : size);
    if (input.header.dwType != RIM_TYPEMOUSE || input.header.hDevice == nullptr) return;
    int32_t device = -1;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i] == input.header.hDevice) {
        device = static_cast<int32_t>(i);
        break;
      }
    }
    if (device < 0) return;
    const RAWMOUSE& mouse = input.data.mouse;
    if (mouse.usFlags & 1) {
      queue(EventAbsMotion, device, 0, mouse.lLastX);
      queue(EventAbsMotion, device, 1, mouse.lLastY);
    } else {
      if (mouse.lLastX != 0) queue(EventRelMotion, device, 0, mouse.lLastX);
      if (mouse.lLastY != 0) queue(EventRelMotion, device, 1, mouse.lLastY);
    }
    for (int bit = 0; bit < 10; ++bit) {
      if (mouse.usButtonFlags & (1u << bit)) queue(EventButton, device, bit / 2, bit % 2 == 0 ? 1 : 0);
    }
    if ((mouse.usButtonFlags & 0x0400) && mouse.usButtonData != 0) {
      queue(EventScroll, device, 0, static_cast<int16_t>(mouse.usButtonData) > 0 ? 1 : -1);
    }
  }

  std::vector<HANDLE> slots_;
  std::vector<Posted> posted_;
  std::deque<PointerEvent> ring_;
};

bool sameEvent(const PointerEvent& a, const PointerEvent& b) {
  return a.type == b.type && a.device == b.device && a.item == b.item && a.value == b.value;
}

// One poll of the library against the model's expectation.
void poll(Model& model, int32_t count, HANDLE unplugged, bool& disconnectSeen) {
  PointerEvent expected;
  bool queued = model.take(expected);
  if (!queued) {
    model.pump();
    queued = model.take(expected);
  }
  PointerEvent event;
  bool got = pointerPollEvent(event);
  FUZZ_CHECK(rawsim::criticalSectionHolds() == 0);
  if (queued) {
    FUZZ_CHECK(got && sameEvent(event, expected));
    FUZZ_CHECK(event.device >= 0 && event.device < count);
    return;
  }
  if (!got) return;
  // Nothing queued: only the unplug probe may report, once, for the unplugged mouse.
  FUZZ_CHECK(event.type == EventDisconnect && event.device >= 0 && event.device < count);
  FUZZ_CHECK(model.slot(event.device) == unplugged && unplugged != nullptr && !disconnectSeen);
  disconnectSeen = true;
  model.gone(event.device);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  pointerQuit();
  rawsim::reset();

  std::uint8_t setup = input.byte();
  int mice = setup % 4 + 1;
  std::vector<HANDLE> handles;
  rawsim::addKeyboard("\\\\?\\HID#VID_0001&PID_0001#1&1&0&0000#{keyboard}");
  for (int i = 0; i < mice; ++i) {
    handles.push_back(rawsim::addMouse("\\\\?\\HID#VID_046D&PID_C0" + std::to_string(10 + i) + "#7&1&0&0000#{mouse}"));
  }
  int32_t count = pointerInit();
  FUZZ_CHECK(count == mice);
  HANDLE unplugged = nullptr;
  if (setup & 0x80) {
    unplugged = handles[0];
    rawsim::unplug(unplugged);
  }

  Model model(handles);
  bool disconnectSeen = false;
  while (!input.empty()) {
    std::uint8_t kind = input.byte();
    if (kind & 0x20) {
      for (int polls = (kind >> 6) + 1; polls > 0; --polls) poll(model, count, unplugged, disconnectSeen);
      continue;
    }
    std::size_t length = (kind & 1) ? mousePacketSize : input.below(packetBound + 64);
    Posted packet{input.bytes(length), std::nullopt};
    packet.bytes.resize(length, 0);
    if (length >= sizeof(RAWINPUTHEADER)) {
      RAWINPUTHEADER header;
      std::memcpy(&header, packet.bytes.data(), sizeof header);
      if (kind & 2) {
        std::uint8_t which = input.byte() % (mice + 1);
        header.hDevice = which < mice ? handles[which] : nullptr;
      }
      if (kind & 4) header.dwType = RIM_TYPEMOUSE;
      std::memcpy(packet.bytes.data(), &header, sizeof header);
    }
    if ((kind & 0x18) == 0x18) packet.copied = input.below(packetBound + 64);
    rawsim::postPacket(packet.bytes, packet.copied);
    model.post(packet);
  }
  // Everything still queued comes out in order, then nothing but the one unplug report.
  while (model.holdsEvents()) poll(model, count, unplugged, disconnectSeen);
  for (int polls = 0; polls <= mice; ++polls) poll(model, count, unplugged, disconnectSeen);

  FUZZ_CHECK(disconnectSeen == (unplugged != nullptr));

  pointerQuit();
  FUZZ_CHECK(rawsim::leftovers().empty());
  FUZZ_CHECK(rawsim::problems().empty());
  return 0;
}

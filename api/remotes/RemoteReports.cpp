// The input reports by report ID: the least length each needs (as hid-wiimote checks it; a
// longer read is normal, Windows gives every report at 22 bytes), its handler, and for the
// data reports where their buttons, acceleration, dots and extension bytes lie.
#include "RemoteSession.h"
#include "WiimoteProtocol.h"

namespace {

enum DotFormat : std::uint8_t { NoDots, BasicDots, ExtendedDots };

struct DataLayout {
  std::uint8_t reportId;
  bool buttons;
  std::uint8_t accelAt;  // 0: none
  std::uint8_t dotsAt;
  DotFormat dots;
  std::uint8_t extensionAt;  // 0: none; the extension's first six bytes are decoded
};

constexpr DataLayout dataLayouts[] = {
    {WiiInButtons, true, 0, 0, NoDots, 0},
    {WiiInButtonsAccel, true, 3, 0, NoDots, 0},
    {WiiInButtonsExtension8, true, 0, 0, NoDots, 3},
    {WiiInButtonsAccelIr, true, 3, 6, ExtendedDots, 0},
    {WiiInButtonsExtension19, true, 0, 0, NoDots, 3},
    {WiiInButtonsAccelExtension, true, 3, 0, NoDots, 6},
    {WiiInButtonsIrExtension, true, 0, 3, BasicDots, 13},
    {WiiInButtonsAccelIrExtension, true, 3, 6, BasicDots, 16},
    {WiiInExtension, false, 0, 0, NoDots, 1},
    // The interleaved halves carry buttons; their dots and acceleration are not decoded.
    {WiiInInterleavedA, true, 0, 0, NoDots, 0},
    {WiiInInterleavedB, true, 0, 0, NoDots, 0},
};

const DataLayout* layoutOf(std::uint8_t reportId) {
  for (const DataLayout& layout : dataLayouts) {
    if (layout.reportId == reportId) return &layout;
  }
  return nullptr;
}

}  // namespace

#define REMOTE_INPUT(id, handler) {id, wiiInputLength(id), &RemoteSession::handler}
const RemoteSession::InputHandler RemoteSession::inputHandlers[] = {
    REMOTE_INPUT(WiiInStatus, onStatus),
    REMOTE_INPUT(WiiInReadData, onReadData),
    REMOTE_INPUT(WiiInAcknowledge, onAcknowledge),
    REMOTE_INPUT(WiiInButtons, onData),
    REMOTE_INPUT(WiiInButtonsAccel, onData),
    REMOTE_INPUT(WiiInButtonsExtension8, onData),
    REMOTE_INPUT(WiiInButtonsAccelIr, onData),
    REMOTE_INPUT(WiiInButtonsExtension19, onData),
    REMOTE_INPUT(WiiInButtonsAccelExtension, onData),
    REMOTE_INPUT(WiiInButtonsIrExtension, onData),
    REMOTE_INPUT(WiiInButtonsAccelIrExtension, onData),
    REMOTE_INPUT(WiiInExtension, onData),
    REMOTE_INPUT(WiiInInterleavedA, onData),
    REMOTE_INPUT(WiiInInterleavedB, onData),
};
#undef REMOTE_INPUT

// A report shorter than its least length, or of an unknown ID, changes nothing.
void RemoteSession::dispatch(const std::uint8_t* report, std::int32_t length, std::int64_t nowMs) {
  for (const InputHandler& handler : inputHandlers) {
    if (handler.reportId != report[0]) continue;
    if (static_cast<std::uint32_t>(length) >= handler.leastLength) (this->*handler.handle)(report, nowMs);
    return;
  }
}

void RemoteSession::onStatus(const std::uint8_t* report, std::int64_t nowMs) {
  record_.buttons = decodeCoreButtons(report + 1);
  setup_.onStatus(report, nowMs);
}

void RemoteSession::onReadData(const std::uint8_t* report, std::int64_t) {
  record_.buttons = decodeCoreButtons(report + 1);
  setup_.onReadData(report);
}

void RemoteSession::onAcknowledge(const std::uint8_t* report, std::int64_t) {
  record_.buttons = decodeCoreButtons(report + 1);
  setup_.onAcknowledge(report);
}

void RemoteSession::onData(const std::uint8_t* report, std::int64_t nowMs) {
  const DataLayout* layout = layoutOf(report[0]);
  if (layout == nullptr) return;
  if (layout->buttons) {
    record_.buttons = decodeCoreButtons(report + 1);
    record_.flags |= RemoteHasData;
  }
  if (layout->accelAt != 0 && decode_.accelKnown) {
    decodeAcceleration(report + 1, decode_.accel, record_.acceleration);
    record_.flags |= RemoteHasAcceleration;
  }
  if (layout->dots == ExtendedDots) {
    decodeExtendedDots(report + layout->dotsAt, record_.dots);
    record_.flags |= RemoteHasDots | RemoteDotSizes;
  } else if (layout->dots == BasicDots) {
    decodeBasicDots(report + layout->dotsAt, record_.dots);
    record_.flags = (record_.flags | RemoteHasDots) & ~RemoteDotSizes;
  }
  if (layout->extensionAt != 0) decodeExtension(report + layout->extensionAt, decode_, record_);
  record_.extension = decode_.extension;
  setup_.onDataReport(report[0], nowMs);
  if (layout->extensionAt != 0) setup_.onExtensionData(report + layout->extensionAt, nowMs);
}

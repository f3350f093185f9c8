/*
 * Creates remotes, gives each a pair of held buttons and reports their arrival, faults and removal
 * over the channel. The script's thread changes the set of remotes, while each device's own thread
 * runs the output hook set in plug. The two meet in the atomic flags of SoakRemote: the hook only
 * marks a removal as due, and removeDue must be called regularly to carry it out.
 */
#include "SoakRemotes.h"

#include <cstdio>

namespace {

constexpr std::uint16_t allButtons[] = {WiiButtonLeft, WiiButtonRight, WiiButtonDown, WiiButtonUp,
                                        WiiButtonPlus, WiiButtonTwo,   WiiButtonOne,  WiiButtonB,
                                        WiiButtonA,    WiiButtonMinus, WiiButtonHome};
constexpr int buttonCount = sizeof(allButtons) / sizeof(allButtons[0]);
constexpr std::uint8_t memoryReadId = 0x17;
constexpr std::uint8_t readDataId = 0x21;
constexpr std::uint8_t statusId = 0x20;

// The id-th pair of buttons, in a fixed order of all 55 pairs.
std::uint16_t buttonPair(int id) {
  // 11 * 10 / 2 = 55, so id 55 wraps to pair 0, left with right, and id 1 gives pair 1, left with
  // down. Pairs repeat only for ids 55 apart.
  int pair = id % (buttonCount * (buttonCount - 1) / 2);
  for (int first = 0; first < buttonCount; ++first) {
    for (int second = first + 1; second < buttonCount; ++second) {
      if (pair-- == 0) return static_cast<std::uint16_t>(allButtons[first] | allButtons[second]);
    }
  }
  return WiiButtonA;
}

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%04x", value);
  return text;
}

}  // namespace

void SoakRemotes::announce(const SoakRemote& remote, const std::string& what) {
  channel_.say("remote " + std::to_string(remote.id) + " " + what);
}

void SoakRemotes::plug() {
  auto remote = std::make_unique<SoakRemote>();
  remote->id = ++serial_;
  remote->product = random_() % 2 ? UhidRemote::wiimoteProductId : UhidRemote::wiimotePlusProductId;
  remote->buttons = buttonPair(remote->id);
  const char* name = remote->product == UhidRemote::wiimotePlusProductId ? "Nintendo RVL-CNT-01-TR" : "Nintendo RVL-CNT-01";
  remote->device = std::make_unique<UhidRemote>(name, remote->product);
  std::uint16_t buttons = remote->buttons;
  remote->device->with([buttons](SimWiimote& model) { model.setButtons(buttons); });
  // The hook keeps this pointer, which stays good when the unique_ptr moves into present_, since
  // the object itself does not move.
  SoakRemote* state = remote.get();
  // Runs on the device's thread with its lock held, so it must not call with(), which takes the
  // same lock, nor destroy(), which joins this thread. Returning true keeps the request from the
  // model.
  remote->device->setOutputHook([state](const std::uint8_t* report, std::size_t size) {
    if (report[0] != memoryReadId || size < 7) return false;
    // Comes before the error answer, so a remote with both flags set leaves the read unanswered
    // until removeDue takes it away.
    if (state->removeAtNextRead) {
      state->removalDue = true;
      return true;
    }
    if (!state->errorAnswers) return false;
    // The buttons go high byte first, the request's bytes 3 and 4 are repeated, and the rest of
    // the 22 bytes stay zero.
    std::uint8_t reply[22] = {readDataId, static_cast<std::uint8_t>(state->buttons >> 8),
                              static_cast<std::uint8_t>(state->buttons), 0x08, report[3], report[4]};
    state->device->sendInputReport(reply, sizeof(reply));
    return true;
  });
  // On failure the remote is destroyed on return and its id is not used again.
  if (!remote->device->created() || remote->device->waitForHidraw(5000).empty()) {
    channel_.say("note a remote could not be made");
    return;
  }
  announce(*remote, "plugged " + hex(remote->product) + " " + hex(remote->buttons));
  present_.push_back(std::move(remote));
}

void SoakRemotes::remove(std::size_t index, const char* when) {
  SoakRemote& remote = *present_[index];
  // Said before the device goes, while the reference is still valid; the erase below ends the
  // remote's life.
  announce(remote, std::string("gone ") + when);
  remote.device->destroy();
  present_.erase(present_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SoakRemotes::unplug() {
  if (present_.empty()) return;
  std::size_t index = random_() % present_.size();
  remove(index, present_[index]->device->opened() ? "while-open" : "while-closed");
}

void SoakRemotes::removeDue() {
  // Goes backwards because remove erases from present_: the indexes still to be visited do not
  // shift.
  for (std::size_t i = present_.size(); i-- > 0;) {
    if (present_[i]->removalDue) remove(i, "during-a-read");
  }
}

void SoakRemotes::unplugAll() {
  while (!present_.empty()) remove(present_.size() - 1, "at-the-end");
}

void SoakRemotes::sendStatus(SoakRemote& remote) {
  std::uint8_t status[7] = {statusId, static_cast<std::uint8_t>(remote.buttons >> 8),
                            static_cast<std::uint8_t>(remote.buttons), 0x00, 0, 0, 0xC0};
  remote.device->sendInputReport(status, sizeof(status));
}

void SoakRemotes::misbehave() {
  if (present_.empty()) return;
  SoakRemote& remote = *present_[random_() % present_.size()];
  // Values 6 and 7 both reach the default, so a quarter of the calls make a remote healthy again.
  switch (random_() % 8) {
    case 0:
      remote.device->with([](SimWiimote& model) { model.setSilent(true); });
      announce(remote, "fault silent");
      break;
    case 1: {
      // From 50 to 1549 ms.
      int ms = 50 + static_cast<int>(random_() % 1500);
      remote.device->with([ms](SimWiimote& model) { model.setRoundTripMs(static_cast<std::uint64_t>(ms)); });
      announce(remote, "fault late");
      break;
    }
    case 2:
      remote.errorAnswers = true;
      announce(remote, "fault errors");
      break;
    case 3:
      sendStatus(remote);
      announce(remote, "fault status");
      break;
    case 4: {
      bool plugIn = random_() % 2 != 0;
      remote.device->with([plugIn](SimWiimote& model) {
        if (plugIn) {
          model.plugExtension();
        } else {
          model.unplugExtension();
        }
      });
      announce(remote, "fault extension");
      break;
    }
    case 5:
      // Nothing is announced yet; the removal is reported once a read request has triggered it.
      remote.removeAtNextRead = true;
      break;
    default:
      // Clears the lasting answer faults only: the extension and a removal already asked for stay
      // as they are.
      remote.errorAnswers = false;
      remote.device->with([](SimWiimote& model) {
        model.setSilent(false);
        model.setRoundTripMs(0);
      });
      announce(remote, "healthy");
      break;
  }
}

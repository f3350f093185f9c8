#include "RawMiceShare.h"

namespace {

// A spin lock: held for one delivery at most, and needs no set-up before a partner's detach.
int32_t shareLock;
bool sessionOpen;
MicePartner* partner;

struct ShareHold {
  ShareHold() {
    while (__atomic_exchange_n(&shareLock, 1, __ATOMIC_ACQUIRE) != 0) {
    }
  }
  ~ShareHold() { __atomic_store_n(&shareLock, 0, __ATOMIC_RELEASE); }
  ShareHold(const ShareHold&) = delete;
  ShareHold& operator=(const ShareHold&) = delete;
};

bool attach(MicePartner* joining) {
  ShareHold hold;
  if (!sessionOpen || partner != nullptr || joining == nullptr) return false;
  __atomic_store_n(&joining->ended, 0, __ATOMIC_RELEASE);
  partner = joining;
  return true;
}

void detach(MicePartner* leaving) {
  ShareHold hold;
  if (partner == leaving) partner = nullptr;
}

const MiceShare share = {attach, detach};

}  // namespace

void openMiceShare() {
  ShareHold hold;
  sessionOpen = true;
}

void closeMiceShare() {
  ShareHold hold;
  sessionOpen = false;
  if (partner != nullptr) __atomic_store_n(&partner->ended, 1, __ATOMIC_RELEASE);
  partner = nullptr;
}

void shareRawMouse(HANDLE device, const RAWMOUSE& mouse) {
  ShareHold hold;
  if (partner != nullptr) partner->deliver(device, mouse);
}

extern "C" const MiceShare* HerdinputMiceShare() { return &share; }

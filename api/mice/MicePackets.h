// One mouse's input frames (the events up to each SYN_REPORT) gathered into whole packets:
// motion on both axes, the buttons, both wheels, absolute positions, with the frame's time.
#ifndef API_MICE_MICEPACKETS_H
#define API_MICE_MICEPACKETS_H

#include <linux/input.h>

#include "EvdevDriver.h"
#include "MousePacket.h"

struct FrameAssembly {
  MousePacket packet;
  bool any;        // the frame holds something worth a packet
  bool lostInput;  // SYN_DROPPED came since the last packet
};

enum class FrameStep {
  Gathering,  // nothing to hand out yet
  Complete,   // packet holds a whole frame
  Resync,     // input was lost: read the buttons back and hand them out with resynced()
};

uint32_t heldButtons(const evdev::EvdevSlot& slot);

// Adds one input event of the slot's device to its frame.
FrameStep gatherInput(evdev::EvdevSlot& slot, FrameAssembly& frame, const input_event& input,
                      MousePacket& packet);

// The packet that reports the buttons read back after lost input (pressed), as they differ from
// those last reported; false when nothing changed and the loss needs no packet of its own.
bool resynced(evdev::EvdevSlot& slot, FrameAssembly& frame, const bool (&pressed)[evdev::evdevButtonCount],
              int64_t timeNanos, MousePacket& packet);

int64_t inputTimeNanos(const input_event& input);

#endif

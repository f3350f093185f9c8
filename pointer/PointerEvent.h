// One multi-pointer event, the record every driver fills and Java receives as six int fields.
#ifndef POINTER_POINTEREVENT_H
#define POINTER_POINTEREVENT_H

#include <stdint.h>

enum PointerEventType : int32_t {
  EventAbsMotion = 0,
  EventRelMotion = 1,
  EventButton = 2,
  EventScroll = 3,
  EventDisconnect = 4,
};

struct PointerEvent {
  int32_t type;
  int32_t device;  // index of the mouse, the index DeviceName takes
  int32_t item;    // axis (0 X, 1 Y) or button (0 left ... 4 fifth); 0 for the wheel
  int32_t value;
  int32_t minval;
  int32_t maxval;
};

#endif

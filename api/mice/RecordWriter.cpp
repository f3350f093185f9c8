#include "RecordWriter.h"

#include <string.h>

#include "MiceClock.h"
#include "MiceRecords.h"

namespace {

template <typename T>
void put(uint8_t* record, uint32_t offset, T value) {
  memcpy(record + offset, &value, sizeof(value));
}

}  // namespace

uint8_t* RecordWriter::start(int32_t kind, int32_t mouse, int64_t timeNanos) {
  uint8_t* record = buffer_ + count_ * recordSize;
  ++count_;
  memset(record, 0, recordSize);
  put(record, atKind, kind);
  put(record, atMouse, mouse);
  put(record, atTime, timeNanos);
  return record;
}

void RecordWriter::added(int32_t mouse, const MouseIdentity& identity, int32_t minX, int32_t maxX, int32_t minY,
                         int32_t maxY, uint32_t held) {
  uint8_t* record = start(RecordAdded, mouse, monotonicNanos());
  put(record, atBus, identity.bus);
  put(record, atVendor, identity.vendor);
  put(record, atProduct, identity.product);
  put(record, atVersion, identity.version);
  put(record, atMinX, minX);
  put(record, atMaxX, maxX);
  put(record, atMinY, minY);
  put(record, atMaxY, maxY);
  put(record, atHeld, held);
}

void RecordWriter::removed(int32_t mouse) { start(RecordRemoved, mouse, monotonicNanos()); }

void RecordWriter::packet(int32_t mouse, const MousePacket& packet) {
  uint8_t* record = start(RecordPacket, mouse, packet.timeNanos);
  put(record, atDx, packet.dx);
  put(record, atDy, packet.dy);
  put(record, atWheel, packet.wheel);
  put(record, atHorizontalWheel, packet.horizontalWheel);
  put(record, atButtons, packet.buttons);
  put(record, atChanged, packet.changed);
  put(record, atFlags, packet.flags);
  put(record, atAbsoluteX, packet.absoluteX);
  put(record, atAbsoluteY, packet.absoluteY);
}

void RecordWriter::captureChanged(bool held, int64_t timeNanos) {
  uint8_t* record = start(RecordCapture, -1, timeNanos);
  put(record, atCaptureHeld, static_cast<int32_t>(held ? 1 : 0));
}

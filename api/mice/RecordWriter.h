// Writes whole records (MiceRecords.h) one after another into the caller's buffer.
#ifndef API_MICE_RECORDWRITER_H
#define API_MICE_RECORDWRITER_H

#include <stdint.h>

#include "MousePacket.h"
#include "MiceRecords.h"

class RecordWriter {
 public:
  RecordWriter(uint8_t* buffer, uint32_t capacity) : buffer_(buffer), capacity_(capacity) {}

  // True while one more record fits.
  bool fits() const { return (count_ + 1) * recordSize <= capacity_; }
  int32_t count() const { return static_cast<int32_t>(count_); }

  void added(int32_t mouse, const MouseIdentity& identity, int32_t minX, int32_t maxX, int32_t minY, int32_t maxY,
             uint32_t held);
  void removed(int32_t mouse);
  void packet(int32_t mouse, const MousePacket& packet);
  void captureChanged(bool held, int64_t timeNanos);

 private:
  uint8_t* start(int32_t kind, int32_t mouse, int64_t timeNanos);

  uint8_t* buffer_;
  uint32_t capacity_;
  uint32_t count_ = 0;
};

#endif

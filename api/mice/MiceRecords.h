// The records the native side writes into Java's direct buffer, in the machine's byte order,
// each recordSize bytes. herd.input.NativeMice reads them at the same offsets.
#ifndef API_MICE_MICERECORDS_H
#define API_MICE_MICERECORDS_H

#include <stdint.h>

constexpr uint32_t recordSize = 56;

enum MiceRecordKind : int32_t {
  RecordAdded = 1,    // a mouse appeared: its identity and ranges
  RecordRemoved = 2,  // the mouse went away; its id is not used again in this session
  RecordPacket = 3,   // one frame of input of the mouse
  RecordCapture = 4,  // the session lost its input to another user of the capture, or got it back
};

// Offsets common to every record.
constexpr uint32_t atKind = 0;
constexpr uint32_t atMouse = 4;   // the mouse's id in this session
constexpr uint32_t atTime = 8;    // int64, nanoseconds on the clock of System.nanoTime

// A packet.
constexpr uint32_t atDx = 16;
constexpr uint32_t atDy = 20;
constexpr uint32_t atWheel = 24;
constexpr uint32_t atHorizontalWheel = 28;
constexpr uint32_t atButtons = 32;  // bit n: button n held after the packet
constexpr uint32_t atChanged = 36;  // bit n: button n changed in the packet
constexpr uint32_t atFlags = 40;
constexpr uint32_t atAbsoluteX = 44;
constexpr uint32_t atAbsoluteY = 48;

enum PacketFlag : uint32_t {
  PacketAbsoluteX = 1,  // atAbsoluteX holds a position
  PacketAbsoluteY = 2,  // atAbsoluteY holds a position
  PacketAfterLoss = 4,  // the system dropped input of this mouse before this packet
  PacketVirtualDesktop = 8,  // the absolute position spans the whole virtual desktop (Windows)
};

// An added mouse.
constexpr uint32_t atBus = 16;
constexpr uint32_t atVendor = 20;
constexpr uint32_t atProduct = 24;
constexpr uint32_t atVersion = 28;
constexpr uint32_t atMinX = 32;
constexpr uint32_t atMaxX = 36;
constexpr uint32_t atMinY = 40;
constexpr uint32_t atMaxY = 44;
constexpr uint32_t atHeld = 48;  // the buttons held when it was found

// A capture change (atMouse -1).
constexpr uint32_t atCaptureHeld = 16;  // 1: input reaches the session again; 0: it was taken

#endif

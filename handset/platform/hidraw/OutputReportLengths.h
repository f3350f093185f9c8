// The byte length of each output report of a HID device, as its report descriptor gives it:
// the report ID byte followed by the bits of every output item of that ID, rounded up to
// whole bytes. Hidraw sends what it is given, and a remote over Bluetooth rejects an output
// report of any other length.
#ifndef HANDSET_PLATFORM_HIDRAW_OUTPUTREPORTLENGTHS_H
#define HANDSET_PLATFORM_HIDRAW_OUTPUTREPORTLENGTHS_H

#include <cstddef>
#include <cstdint>

struct OutputReportLengths {
  // Bytes of each report ID on the wire, 0 where the descriptor declares no output for it.
  std::uint16_t bytes[256];
};

// Fills lengths from a report descriptor. Items cut off by the end of the descriptor are
// ignored; a device without report IDs has its outputs under ID 0.
void parseOutputReportLengths(const std::uint8_t* descriptor, std::size_t size, OutputReportLengths& lengths);

#endif

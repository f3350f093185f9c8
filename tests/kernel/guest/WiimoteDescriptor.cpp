#include "WiimoteDescriptor.h"

namespace {

struct ReportShape {
  std::uint8_t id;
  std::uint8_t dataBytes;
};

constexpr ReportShape outputs[] = {
    {0x10, 1}, {0x11, 1}, {0x12, 2}, {0x13, 1}, {0x14, 1}, {0x15, 1},
    {0x16, 21}, {0x17, 6}, {0x18, 21}, {0x19, 1}, {0x1A, 1},
};
constexpr ReportShape inputs[] = {
    {0x20, 6}, {0x21, 21}, {0x22, 4}, {0x30, 2}, {0x31, 5}, {0x32, 10}, {0x33, 17},
    {0x34, 21}, {0x35, 21}, {0x36, 21}, {0x37, 21}, {0x3D, 21}, {0x3E, 21}, {0x3F, 21},
};

template <std::size_t n>
std::size_t lengthOf(const ReportShape (&shapes)[n], std::uint8_t id) {
  for (const ReportShape& shape : shapes) {
    if (shape.id == id) return 1u + shape.dataBytes;
  }
  return 0;
}

void addReport(std::vector<std::uint8_t>& d, const ReportShape& shape, std::uint8_t mainItem) {
  const std::uint8_t item[] = {0x85, shape.id, 0x95, shape.dataBytes, 0x09, 0x01, mainItem, 0x00};
  d.insert(d.end(), item, item + sizeof(item));
}

}  // namespace

std::vector<std::uint8_t> wiimoteReportDescriptor() {
  std::vector<std::uint8_t> d = {
      0x05, 0x01,        // usage page: generic desktop
      0x09, 0x05,        // usage: game pad
      0xA1, 0x01,        // collection: application
      0x06, 0x00, 0xFF,  // usage page: vendor defined
      0x15, 0x00,        // logical minimum 0
      0x26, 0xFF, 0x00,  // logical maximum 255
      0x75, 0x08,        // report size: 8 bits
  };
  for (const ReportShape& shape : outputs) addReport(d, shape, 0x91);
  for (const ReportShape& shape : inputs) addReport(d, shape, 0x81);
  d.push_back(0xC0);  // end collection
  return d;
}

std::size_t wiimoteOutputLength(std::uint8_t id) { return lengthOf(outputs, id); }
std::size_t wiimoteInputLength(std::uint8_t id) { return lengthOf(inputs, id); }

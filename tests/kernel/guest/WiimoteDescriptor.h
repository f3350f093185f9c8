// The Wii Remote's HID report descriptor: vendor-defined reports with the remote's IDs and
// lengths, and the length of each report on the wire (ID byte included).
#ifndef TESTS_KERNEL_GUEST_WIIMOTEDESCRIPTOR_H
#define TESTS_KERNEL_GUEST_WIIMOTEDESCRIPTOR_H

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<std::uint8_t> wiimoteReportDescriptor();
// 0 for an ID the remote does not have.
std::size_t wiimoteOutputLength(std::uint8_t id);
std::size_t wiimoteInputLength(std::uint8_t id);

#endif

// The bytes of one report, as the simulators record and script them.
#ifndef SIM_HID_SIMBYTES_H
#define SIM_HID_SIMBYTES_H

#include <cstdint>
#include <vector>

using SimBytes = std::vector<std::uint8_t>;

#endif

// Report byte helpers of the handset tests: reports from their leading bytes, and hex text
// that a failing comparison prints readably.
#ifndef TESTS_HANDSET_REPORTBYTES_H
#define TESTS_HANDSET_REPORTBYTES_H

#include <initializer_list>
#include <string>
#include <vector>

#include "SimBytes.h"
#include "WiimoteProtocol.h"

// A 22-byte report: the given leading bytes, the rest zero.
inline SimBytes report22(std::initializer_list<int> leading) {
  SimBytes bytes(22, 0);
  std::size_t i = 0;
  for (int value : leading) bytes[i++] = static_cast<std::uint8_t>(value);
  return bytes;
}

inline std::vector<SimBytes> reports22(std::initializer_list<std::initializer_list<int>> all) {
  std::vector<SimBytes> result;
  for (auto leading : all) result.push_back(report22(leading));
  return result;
}

inline std::string hex(const SimBytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

inline std::vector<std::string> hex(const std::vector<SimBytes>& all) {
  std::vector<std::string> result;
  for (const SimBytes& bytes : all) result.push_back(hex(bytes));
  return result;
}

// Output reports at their own lengths, from their leading bytes.
inline std::vector<SimBytes> reportsAtOwnLength(std::initializer_list<std::initializer_list<int>> all) {
  std::vector<SimBytes> result;
  for (auto leading : all) {
    SimBytes bytes(wiiOutputLength(static_cast<std::uint8_t>(*leading.begin())), 0);
    std::size_t i = 0;
    for (int value : leading) bytes[i++] = static_cast<std::uint8_t>(value);
    result.push_back(bytes);
  }
  return result;
}

#endif

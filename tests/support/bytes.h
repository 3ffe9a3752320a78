#pragma once
// File contents written out byte by byte.

#include <initializer_list>
#include <string>

namespace keyfox::testing {

inline std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Record 1 of a settings file (WPM, TONE, DELAY) holding the value: 16 bits, low byte first.
inline std::string SettingRecord(int value) {
  return Bytes(
      {static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF)});
}

}  // namespace keyfox::testing

#pragma once
// Little-endian integers inside fixed-size records, as the PC stored them.

#include <cstddef>
#include <cstdint>
#include <span>

namespace keyfox {

// Writes the low `size` bytes of the value at the offset, lowest byte first.
inline void PutLittleEndian(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value,
                            std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t GetLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at,
                                     std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

inline void PutInt16(std::span<std::uint8_t> bytes, std::size_t at, std::int16_t value) {
  PutLittleEndian(bytes, at, static_cast<std::uint16_t>(value), 2);
}

inline std::int16_t GetInt16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(GetLittleEndian(bytes, at, 2)));
}

}  // namespace keyfox

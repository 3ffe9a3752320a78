#pragma once

// The 8 x 14 code page 437 font used to turn text cells into pixels.

#include <array>
#include <cstdint>

namespace keyfox {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;

// Glyph g, scan line y at [g * kGlyphHeight + y]; bit 7 is the leftmost pixel.
extern const std::array<std::uint8_t, 256 * 14> kFont8x14;

}  // namespace keyfox

#include "platform/font8x14.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace keyfox {
namespace {

std::span<const std::uint8_t> Glyph(int code) {
  return std::span(kFont8x14).subspan(static_cast<std::size_t>(code * kGlyphHeight), kGlyphHeight);
}

bool IsBlank(int code) {
  return std::ranges::all_of(Glyph(code), [](std::uint8_t row) { return row == 0; });
}

std::vector<std::uint8_t> Rows(int code) {
  const auto glyph = Glyph(code);
  return {glyph.begin(), glyph.end()};
}

TEST(Font8x14Test, FullBlockCoversTheWholeCell) {
  for (std::uint8_t row : Glyph(0xDB)) {
    EXPECT_EQ(row, 0xFF);
  }
}

TEST(Font8x14Test, BlankCodesAreEmpty) {
  for (int code : {0x00, 0x20, 0xFF}) {
    EXPECT_TRUE(IsBlank(code)) << "code " << code;
  }
}

TEST(Font8x14Test, PrintableCharactersAreDrawnAndDistinct) {
  std::set<std::vector<std::uint8_t>> shapes;
  for (int code = 0x21; code <= 0x7E; ++code) {
    EXPECT_FALSE(IsBlank(code)) << "code " << code;
    shapes.insert(Rows(code));
  }
  EXPECT_EQ(shapes.size(), std::size_t{0x7E - 0x21 + 1});
}

TEST(Font8x14Test, HalfBlocksSplitTheCell) {
  // 0xDC lower half, 0xDF upper half: 7 rows each, together the full block.
  for (int y = 0; y < kGlyphHeight; ++y) {
    const std::uint8_t lower = Glyph(0xDC)[y];
    const std::uint8_t upper = Glyph(0xDF)[y];
    EXPECT_EQ(lower | upper, 0xFF) << "row " << y;
    EXPECT_EQ(lower & upper, 0x00) << "row " << y;
    EXPECT_EQ(upper, y < kGlyphHeight / 2 ? 0xFF : 0x00) << "row " << y;
  }
  // 0xDD left half, 0xDE right half.
  for (int y = 0; y < kGlyphHeight; ++y) {
    EXPECT_EQ(Glyph(0xDD)[y], 0xF0) << "row " << y;
    EXPECT_EQ(Glyph(0xDE)[y], 0x0F) << "row " << y;
  }
}

TEST(Font8x14Test, BitSevenIsTheLeftmostPixel) {
  // The double frame's top-left corner joins its neighbours to the right and
  // below: its rightmost column and its last row carry pixels, its leftmost
  // column and its first row do not.
  std::uint8_t columns_used = 0;
  for (std::uint8_t row : Glyph(0xC9)) {
    columns_used |= row;
  }
  EXPECT_EQ(columns_used & 0x80, 0) << "leftmost column";
  EXPECT_NE(columns_used & 0x01, 0) << "rightmost column";
  EXPECT_EQ(Glyph(0xC9)[0], 0) << "first row";
  EXPECT_NE(Glyph(0xC9)[kGlyphHeight - 1], 0) << "last row";
  // The left half block fills the left four columns: the high bits.
  EXPECT_EQ(Glyph(0xDD)[0], 0xF0);
}

TEST(Font8x14Test, LightShadeIsHalfEmpty) {
  int pixels = 0;
  for (std::uint8_t row : Glyph(0xB0)) {
    pixels += std::popcount(row);
  }
  EXPECT_GT(pixels, 0);
  EXPECT_LT(pixels, kGlyphWidth * kGlyphHeight / 2);
}

TEST(Font8x14Test, SimilarLettersDiffer) {
  constexpr std::string_view kPairs[] = {"AB", "OQ", "IJ", "0O", "1l", "EF", "MW"};
  for (std::string_view pair : kPairs) {
    EXPECT_NE(Rows(pair[0]), Rows(pair[1])) << pair;
  }
}

}  // namespace
}  // namespace keyfox

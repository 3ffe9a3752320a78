// Keyfox's icon: a square with round corners, every part of the design still seen at the
// smallest menu size, and the SVG the same design as the pixels.

#include "platform/app_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace keyfox {
namespace {

// Pixels are stored row by row; at size 16, (3, 2) is index 2 × 16 + 3 = 35.
std::uint32_t At(const std::vector<std::uint32_t>& icon, int size, int x, int y) {
  return icon[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
              static_cast<std::size_t>(x)];
}

// The largest difference over the three low bytes, ignoring the top byte. For example, 0x102030
// against 0x152030 gives 5.
int ColourDistance(std::uint32_t a, std::uint32_t b) {
  int distance = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    distance = std::max(distance, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                           static_cast<int>((b >> shift) & 0xFF)));
  }
  return distance;
}

TEST(AppIconTest, AnOpaqueTileWithTransparentRoundedCorners) {
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const auto icon = DrawAppIcon(size);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size - 1, 0}, std::pair{0, size - 1},
                               std::pair{size - 1, size - 1}}) {
      // The top byte is alpha: each corner must be fully transparent.
      EXPECT_EQ(At(icon, size, x, y) >> 24, 0u) << x << "," << y;
    }
    EXPECT_EQ(At(icon, size, size / 2, size / 2) >> 24, 0xFFu);
    // At size 16 this is row 2.
    EXPECT_EQ(At(icon, size, size / 2, size / 10 + 1) >> 24, 0xFFu);  // the tile's top edge
  }
}

TEST(AppIconTest, EveryPartIsSeenAtSixteenPixels) {
  // Each part shows in at least one opaque pixel of nearly its own colour where it lies.
  const int size = 16;
  const auto icon = DrawAppIcon(size);
  const auto shapes = AppIconShapes();
  // Part 0 is skipped; every later shape must show.
  for (std::size_t part = 1; part < shapes.size(); ++part) {
    const IconShape& shape = shapes[part];
    SCOPED_TRACE(testing::Message() << "part " << part);
    // Icon units per pixel. Dividing the shape's bounds by it, with the fraction dropped, gives
    // the pixel rows and columns it covers.
    const double pixel = kIconUnits / size;
    bool seen = false;
    for (int y = static_cast<int>(shape.top / pixel);
         y < static_cast<int>(shape.bottom / pixel) && !seen; ++y) {
      for (int x = static_cast<int>(shape.left / pixel); x < static_cast<int>(shape.right / pixel);
           ++x) {
        const std::uint32_t colour = At(icon, size, x, y);
        // Counts only fully opaque pixels within 40 on every channel.
        if ((colour >> 24) == 0xFF && ColourDistance(colour, shape.rgb) <= 40) seen = true;
      }
    }
    EXPECT_TRUE(seen);
  }
}

TEST(AppIconTest, TheSvgDrawsEveryShapeInItsColour) {
  const std::string svg = AppIconSvg();
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg;
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
  std::size_t drawn = 0;
  for (std::size_t at = svg.find("fill=\"#"); at != std::string::npos;
       at = svg.find("fill=\"#", at + 1))
    ++drawn;
  // Each shape must carry exactly one fill, so the count of fills equals the count of shapes.
  EXPECT_EQ(drawn, AppIconShapes().size());
  for (const IconShape& shape : AppIconShapes()) {
    char fill[16];
    // Six upper-case hex digits, as the SVG is expected to write them.
    std::snprintf(fill, sizeof fill, "#%06X", shape.rgb);
    EXPECT_NE(svg.find(fill), std::string::npos) << fill;
  }
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

}  // namespace
}  // namespace keyfox

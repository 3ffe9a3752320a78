#pragma once
// Keyfox's icon: a telegraph key under a dot and a dash, on a dark rounded square. The
// design is a short list of shapes, drawn here at any size in pixels (for the window and the
// menu's PNGs) and written as SVG (the scalable icon), so every form of it comes from one
// place. Its parts are large enough to stay readable at 16 pixels.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace keyfox {

// The shapes are laid out on a square of this many units a side.
inline constexpr double kIconUnits = 256;

struct IconShape {
  enum class Kind { kBox, kEllipse };
  Kind kind;
  // The bounds in units; a box's corners are rounded with `radius` units.
  double left, top, right, bottom;
  double radius;
  std::uint32_t rgb;  // 0xRRGGBB, opaque
};

std::span<const IconShape> AppIconShapes();

// The icon in size x size pixels of straight (not premultiplied) 0xAARRGGBB, row by row;
// each pixel the mean of a grid of samples, so edges are smooth at every size.
std::vector<std::uint32_t> DrawAppIcon(int size);

// The same design as a scalable SVG document.
std::string AppIconSvg();

}  // namespace keyfox

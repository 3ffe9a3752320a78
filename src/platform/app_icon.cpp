/*
 * Holds the icon as a list of boxes and ellipses and renders it two ways from that same list.
 * DrawAppIcon takes an 8 by 8 grid of samples in each pixel and asks TopShapeAt which shape lies
 * on top at each sample. It then averages the colours of the covered samples and turns the
 * coverage into alpha. AppIconSvg writes the shapes as SVG elements in list order, so later shapes
 * paint over earlier ones there too.
 */
#include "platform/app_icon.h"

#include <array>
#include <cstdio>

namespace keyfox {
namespace {

using Kind = IconShape::Kind;

constexpr std::uint32_t kNight = 0x1B2A4A;
constexpr std::uint32_t kSignal = 0xFFC53D;
constexpr std::uint32_t kWood = 0x9C5A2C;
constexpr std::uint32_t kBrass = 0xE0AE2A;
constexpr std::uint32_t kKnob = 0xD63031;

// Painted in order, later shapes over earlier ones. Edges lie on multiples of 16 units, the
// pixels of the 16-pixel icon, so that the small sizes stay crisp.
constexpr std::array kShapes{
    IconShape{Kind::kBox, 16, 16, 240, 240, 48, kNight},      // the tile
    IconShape{Kind::kEllipse, 48, 48, 96, 96, 0, kSignal},    // a dot
    IconShape{Kind::kBox, 112, 48, 208, 96, 24, kSignal},     // and a dash
    IconShape{Kind::kBox, 32, 176, 224, 208, 8, kWood},       // the key's base
    IconShape{Kind::kBox, 48, 144, 64, 176, 0, kBrass},       // its contact
    IconShape{Kind::kBox, 112, 144, 144, 176, 0, kBrass},     // the pivot
    IconShape{Kind::kBox, 48, 128, 192, 144, 0, kBrass},      // the lever
    IconShape{Kind::kEllipse, 160, 104, 224, 152, 0, kKnob},  // the knob
};

constexpr int kSamplesPerAxis = 8;

// Bounds are half-open, so a shape covers its left and top edges but not its right and bottom
// ones.
bool Covers(const IconShape& shape, double x, double y) {
  if (x < shape.left || x >= shape.right || y < shape.top || y >= shape.bottom) return false;
  if (shape.kind == Kind::kEllipse) {
    const double rx = (shape.right - shape.left) / 2;
    const double ry = (shape.bottom - shape.top) / 2;
    const double dx = (x - shape.left - rx) / rx;
    const double dy = (y - shape.top - ry) / ry;
    return dx * dx + dy * dy <= 1;
  }
  // In a corner, inside the quarter circle only.
  const double r = shape.radius;
  const double cx =
      x < shape.left + r ? shape.left + r : (x > shape.right - r ? shape.right - r : x);
  const double cy =
      y < shape.top + r ? shape.top + r : (y > shape.bottom - r ? shape.bottom - r : y);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The colour of the topmost shape at a point, or nothing (transparent).
const IconShape* TopShapeAt(double x, double y) {
  // Scanning from the end makes the last-listed shape win, which matches the order the shapes are
  // painted in.
  for (auto shape = kShapes.rbegin(); shape != kShapes.rend(); ++shape) {
    if (Covers(*shape, x, y)) return &*shape;
  }
  return nullptr;
}

// Shift 16 gives red, 8 gives green and 0 gives blue.
std::uint32_t Channel(std::uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

}  // namespace

std::span<const IconShape> AppIconShapes() { return kShapes; }

std::vector<std::uint32_t> DrawAppIcon(int size) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) *
                                    static_cast<std::size_t>(size));
  // At size 16 each sample spans 256 / 128 = 2 units, so one pixel is 16 units.
  const double unitsPerSample = kIconUnits / (static_cast<double>(size) * kSamplesPerAxis);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      std::array<std::uint32_t, 3> sum{};
      std::uint32_t covered = 0;
      for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
          // The +0.5 places each sample at the centre of its cell.
          const double x = ((column * kSamplesPerAxis + sx) + 0.5) * unitsPerSample;
          const double y = ((row * kSamplesPerAxis + sy) + 0.5) * unitsPerSample;
          const IconShape* shape = TopShapeAt(x, y);
          if (shape == nullptr) continue;
          ++covered;
          for (int c = 0; c < 3; ++c)
            sum[static_cast<std::size_t>(c)] += Channel(shape->rgb, 16 - 8 * c);
        }
      }
      // The pixel keeps its initial 0, fully transparent.
      if (covered == 0) continue;  // transparent
      constexpr std::uint32_t kSamples = kSamplesPerAxis * kSamplesPerAxis;
      // Straight colour: the mean of the covered samples; the coverage is the alpha.
      std::uint32_t pixel = ((covered * 255 + kSamples / 2) / kSamples) << 24;
      for (int c = 0; c < 3; ++c)
        pixel |= ((sum[static_cast<std::size_t>(c)] + covered / 2) / covered) << (16 - 8 * c);
      pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
             static_cast<std::size_t>(column)] = pixel;
    }
  }
  return pixels;
}

std::string AppIconSvg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
      "256\">\n";
  char line[200];
  for (const IconShape& shape : kShapes) {
    const double width = shape.right - shape.left;
    const double height = shape.bottom - shape.top;
    // An ellipse is written by its centre and half-axes, taken from its bounds.
    if (shape.kind == Kind::kEllipse) {
      std::snprintf(line, sizeof line,
                    "  <ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"#%06X\"/>\n",
                    shape.left + width / 2, shape.top + height / 2, width / 2, height / 2,
                    shape.rgb);
    } else {
      // A box's corner radius goes into rx, and its colour is printed as six hex digits.
      std::snprintf(
          line, sizeof line,
          "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"#%06X\"/>\n",
          shape.left, shape.top, width, height, shape.radius, shape.rgb);
    }
    svg += line;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace keyfox

#include "platform/graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/errors.h"

namespace keyfox {

namespace {

// ---------------------------------------------------------------- lines

// Bresenham's line, both ends included.
void DrawLine(Screen& screen, int x0, int y0, int x1, int y1, int colour) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    screen.SetPixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

void LineTo(Screen& screen, GraphicsPen& pen, int x, int y) {
  DrawLine(screen, pen.x, pen.y, x, y, pen.colour);
  pen.x = x;
  pen.y = y;
}

// ---------------------------------------------------------------- ellipses

// A pixel's offset from an ellipse's centre, counted upwards.
struct Offset {
  int dx;
  int dy;
};

// How many whole pixels a real radius reaches from the centre: a radius of 7.5 ends on
// the seventh pixel, one of 7.6 on the eighth.
int PixelReach(double radius) { return std::max(0, static_cast<int>(std::ceil(radius - 0.5))); }

// The outline's quarter from the top (0, ry) to the right end (rx, 0), each pixel
// touching the one before it at a side or a corner: the midpoint method, stepping along
// x where the outline is flatter than 45 degrees and along y where it is steeper.
std::vector<Offset> QuarterOutline(double rx, double ry) {
  const int top = PixelReach(ry);
  const int right = PixelReach(rx);
  std::vector<Offset> quarter;
  if (top == 0 || right == 0) {
    // Too thin to bend: a line along the longer radius.
    for (int dx = 0; dx <= right; ++dx) quarter.push_back({dx, 0});
    for (int dy = 1; dy <= top; ++dy) quarter.push_back({0, dy});
    return quarter;
  }
  const double rx2 = rx * rx;
  const double ry2 = ry * ry;
  // Negative inside the ellipse, positive outside.
  const auto outside = [&](double x, double y) { return ry2 * x * x + rx2 * y * y - rx2 * ry2; };
  int x = 0;
  int y = top;
  while (y > 0 && ry2 * x < rx2 * y) {
    quarter.push_back({x, y});
    if (outside(x + 1, y - 0.5) >= 0) --y;
    ++x;
  }
  while (y >= 0) {
    quarter.push_back({x, y});
    if (outside(x + 0.5, y - 1) < 0) ++x;
    --y;
  }
  while (quarter.back().dx < right) quarter.push_back({quarter.back().dx + 1, 0});
  return quarter;
}

// The quarter mirrored into all four: the same pixels on either side of both axes.
std::vector<Offset> WholeOutline(double rx, double ry) {
  std::vector<Offset> outline;
  for (const Offset& point : QuarterOutline(rx, ry)) {
    for (const int signX : {1, -1}) {
      for (const int signY : {1, -1}) outline.push_back({signX * point.dx, signY * point.dy});
    }
  }
  return outline;
}

// Where an angle lies from the start of an arc, counter-clockwise, in [0, a full turn).
double TurnFrom(double start_rad, double angle_rad) {
  double turn = std::fmod(angle_rad - start_rad, kFullTurn_rad);
  if (turn < 0) turn += kFullTurn_rad;
  return turn;
}

struct ArcRange {
  double start_rad;
  double span_rad;  // a full turn for the whole ellipse
  bool Whole() const { return span_rad >= kFullTurn_rad; }
};

ArcRange RangeOf(const Ellipse& ellipse) {
  double span = ellipse.end_rad - ellipse.start_rad;
  if (span < 0) span += kFullTurn_rad;
  return ArcRange{ellipse.start_rad, std::min(span, kFullTurn_rad)};
}

Offset NearestTo(const std::vector<Offset>& outline, double dx, double dy) {
  const auto squaredDistance = [dx, dy](const Offset& point) {
    return (point.dx - dx) * (point.dx - dx) + (point.dy - dy) * (point.dy - dy);
  };
  return *std::min_element(outline.begin(), outline.end(), [&](const Offset& a, const Offset& b) {
    return squaredDistance(a) < squaredDistance(b);
  });
}

}  // namespace

void DrawEllipse(Screen& screen, GraphicsPen& pen, const Ellipse& ellipse) {
  const double rx = std::abs(ellipse.radius);
  const double ry = std::abs(ellipse.radius * ellipse.aspect);
  const ArcRange range = RangeOf(ellipse);
  // A pixel's angle is that of the ellipse's parameter; the scales keep a flat or thin
  // ellipse's angles pointing the right way.
  const double scaleX = rx > 0 ? 1 / rx : 1;
  const double scaleY = ry > 0 ? 1 / ry : 1;
  // The end of an arc counts as inside it: the arc (3.14, 0) reaches angle 0.
  constexpr double kTolerance_rad = 1e-9;
  const auto onArc = [&](int dx, int dy) {
    if (range.Whole()) return true;
    const double angle = std::atan2(dy * scaleY, dx * scaleX);
    return TurnFrom(range.start_rad, angle) <= range.span_rad + kTolerance_rad;
  };
  const std::vector<Offset> outline = WholeOutline(rx, ry);
  for (const Offset& point : outline) {
    if (onArc(point.dx, point.dy))
      screen.SetPixel(ellipse.x + point.dx, ellipse.y - point.dy, ellipse.colour);
  }
  if (!range.Whole()) {
    // An arc reaches its ends: the outline's pixels nearest to the exact end points, so
    // that the upper half (0, 3.14) also has its left end on the centre line.
    for (const double angle : {ellipse.start_rad, ellipse.end_rad}) {
      const Offset end = NearestTo(outline, rx * std::cos(angle), ry * std::sin(angle));
      screen.SetPixel(ellipse.x + end.dx, ellipse.y - end.dy, ellipse.colour);
    }
  }
  pen.x = ellipse.x;
  pen.y = ellipse.y;
  pen.colour = ellipse.colour;
}

// ---------------------------------------------------------------- strokes

namespace {

class StrokeReader {
 public:
  explicit StrokeReader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
    return pos_ >= text_.size();
  }
  char Letter() {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
  }
  bool NextIsSign() const {
    return pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-');
  }

  std::optional<int> Count() {
    constexpr int kMostDigits = 5;
    int value = 0;
    int digits = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      if (++digits > kMostDigits) Fail();
      value = value * 10 + (text_[pos_++] - '0');
    }
    if (digits == 0) return std::nullopt;
    return value;
  }
  int SignedNumber() {
    int sign = 1;
    if (NextIsSign()) sign = text_[pos_++] == '-' ? -1 : 1;
    const auto count = Count();
    if (!count) Fail();
    return sign * *count;
  }
  void Expect(char ch) {
    if (pos_ >= text_.size() || text_[pos_] != ch) Fail();
    ++pos_;
  }
  [[noreturn]] void Fail() const {
    throw RunTimeError(error_code::kInternalError, "bad stroke command at position " +
                                                       std::to_string(pos_) + " of \"" +
                                                       std::string(text_) + "\"");
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

void MovePen(Screen& screen, GraphicsPen& pen, int x, int y, bool blind) {
  if (blind) {
    pen.x = x;
    pen.y = y;
  } else {
    LineTo(screen, pen, x, y);
  }
}

}  // namespace

void DrawStrokes(Screen& screen, GraphicsPen& pen, std::string_view commands) {
  StrokeReader reader(commands);
  bool blind = false;
  while (!reader.AtEnd()) {
    const char command = reader.Letter();
    switch (command) {
      case 'B': blind = true; continue;  // the next move is blind
      case 'C': {
        const auto colour = reader.Count();
        if (!colour) reader.Fail();
        pen.colour = *colour;
        continue;
      }
      case 'U':
      case 'D':
      case 'L':
      case 'R': {
        const int distance = reader.Count().value_or(1);
        const int dx = command == 'L' ? -distance : command == 'R' ? distance : 0;
        const int dy = command == 'U' ? -distance : command == 'D' ? distance : 0;
        MovePen(screen, pen, pen.x + dx, pen.y + dy, blind);
        break;
      }
      case 'M': {
        const bool relative = reader.NextIsSign();
        const int x = reader.SignedNumber();
        reader.Expect(',');
        const int y = reader.SignedNumber();
        if (relative) {
          MovePen(screen, pen, pen.x + x, pen.y + y, blind);
        } else {
          MovePen(screen, pen, x, y, blind);
        }
        break;
      }
      default: reader.Fail();
    }
    blind = false;
  }
}

void DrawRelativeLine(Screen& screen, GraphicsPen& pen, int dx, int dy, int colour) {
  pen.colour = colour;
  LineTo(screen, pen, pen.x + dx, pen.y + dy);
}

// ---------------------------------------------------------------- fills

void FillArea(Screen& screen, GraphicsPen& pen, int x, int y, int colour, int border) {
  pen.x = x;
  pen.y = y;
  border &= 15;
  std::vector<bool> reached(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight, false);
  const auto index = [](int px, int py) {
    return static_cast<std::size_t>(py) * kGraphicsWidth + px;
  };
  // Open: inside the area and not yet painted by this fill.
  const auto open = [&](int px, int py) {
    return !reached[index(px, py)] && screen.PixelAt(px, py) != border;
  };
  if (!Screen::OnSurface(x, y) || !open(x, y)) return;

  // Scanline fill: paint the whole open run through a seed, then seed the open runs
  // touching it in the rows above and below.
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    const auto [seedX, row] = seeds.back();
    seeds.pop_back();
    if (!open(seedX, row)) continue;
    int left = seedX;
    while (left > 0 && open(left - 1, row)) --left;
    int right = seedX;
    while (right < kGraphicsWidth - 1 && open(right + 1, row)) ++right;
    for (int px = left; px <= right; ++px) {
      reached[index(px, row)] = true;
      screen.SetPixel(px, row, colour);
    }
    for (const int next : {row - 1, row + 1}) {
      if (next < 0 || next >= kGraphicsHeight) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool canFill = open(px, next);
        if (canFill && !inRun) seeds.emplace_back(px, next);
        inRun = canFill;
      }
    }
  }
}

void FillFromPen(Screen& screen, GraphicsPen& pen, int dx, int dy, int colour, int border) {
  FillArea(screen, pen, pen.x + dx, pen.y + dy, colour, border);
}

// ---------------------------------------------------------------- capture and restore

CapturedArea CaptureArea(const Screen& screen, int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  CapturedArea area;
  area.width = std::abs(x2 - x1) + 1;
  area.height = std::abs(y2 - y1) + 1;
  area.pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
  for (int row = 0; row < area.height; ++row) {
    for (int column = 0; column < area.width; ++column) {
      area.pixels.push_back(static_cast<std::uint8_t>(screen.PixelAt(left + column, top + row)));
    }
  }
  return area;
}

void RestoreXor(Screen& screen, int x, int y, const CapturedArea& area) {
  for (int row = 0; row < area.height; ++row) {
    for (int column = 0; column < area.width; ++column) {
      const int px = x + column;
      const int py = y + row;
      screen.SetPixel(px, py, screen.PixelAt(px, py) ^ area.At(column, row));
    }
  }
}

}  // namespace keyfox

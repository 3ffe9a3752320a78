#include "platform/sdl/sdl_presenter.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/app_icon.h"
#include "platform/font8x14.h"

namespace keyfox {
namespace {

constexpr const char* kTitle = "Keyfox";
constexpr const char* kTitleWithoutSound = "Keyfox - no sound";

constexpr int kDefaultWindowWidth = 960;
constexpr int kDefaultWindowHeight = 720;
constexpr double kNever = 1e300;
// How long the window must have been left alone before its size is compared with the X
// server's: a window manager answers a request to go full screen or back in well under this.
constexpr double kWindowSettleSeconds = 1.0;
constexpr std::size_t kPicturePixels = static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight;

std::int64_t FrameNumber(double seconds) {
  return static_cast<std::int64_t>(std::floor(seconds * kRefreshHz));
}

constexpr int PhaseIndex(RenderPhase phase) {
  return (phase.cursorOn ? 1 : 0) + (phase.blinkOn ? 2 : 0);
}
constexpr RenderPhase PhaseOfIndex(int index) {
  return RenderPhase{(index & 2) != 0, (index & 1) != 0};
}

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// The picture pixels a window pixel shows, with their weights, appended to `line`.
void AddWindowPixel(LineScaling& line, int first, std::span<const std::uint16_t> weights) {
  // Weights rounded to nothing at either end are left out, so every pixel named is seen.
  std::size_t begin = 0;
  std::size_t end = weights.size();
  while (end - begin > 1 && weights[begin] == 0) ++begin;
  while (end - begin > 1 && weights[end - 1] == 0) --end;
  line.first.push_back(first + static_cast<int>(begin));
  line.count.push_back(static_cast<int>(end - begin));
  line.offset.push_back(static_cast<int>(line.weights.size()));
  line.weights.insert(line.weights.end(), weights.begin() + static_cast<std::ptrdiff_t>(begin),
                      weights.begin() + static_cast<std::ptrdiff_t>(end));
  line.mostPixels = std::max(line.mostPixels, static_cast<int>(end - begin));
}

// Window pixel i covers [i * pictureLength, (i + 1) * pictureLength) and picture pixel j
// [j * windowLength, (j + 1) * windowLength), in units of 1 / windowLength of a picture
// pixel. Each weight is the overlap, rounded so that a window pixel's weights add up to
// kFullWeight exactly.
void AddAreaWeights(LineScaling& line, int windowLength, int pictureLength) {
  std::vector<std::uint16_t> weights;
  for (std::int64_t i = 0; i < windowLength; ++i) {
    const std::int64_t start = i * pictureLength;
    const std::int64_t end = start + pictureLength;
    const std::int64_t first = start / windowLength;
    const std::int64_t last = (end - 1) / windowLength;
    weights.clear();
    std::int64_t covered = 0;
    std::int64_t given = 0;
    for (std::int64_t j = first; j <= last; ++j) {
      covered += std::min(end, (j + 1) * windowLength) - std::max(start, j * windowLength);
      const std::int64_t rounded = (covered * kFullWeight + pictureLength / 2) / pictureLength;
      weights.push_back(static_cast<std::uint16_t>(rounded - given));
      given = rounded;
    }
    AddWindowPixel(line, static_cast<int>(first), weights);
  }
}

void AddNearestPixels(LineScaling& line, int windowLength, int pictureLength) {
  constexpr std::array<std::uint16_t, 1> kWhole{kFullWeight};
  for (std::int64_t i = 0; i < windowLength; ++i) {
    AddWindowPixel(line, static_cast<int>((2 * i + 1) * pictureLength / (2LL * windowLength)),
                   kWhole);
  }
}

// The blend of `count` pixels of 0xRRGGBB with weights adding up to kFullWeight; red and
// blue are summed side by side in one word, as neither sum can reach into the other.
template <typename PixelAt>
std::uint32_t Mix(const std::uint16_t* weights, int count, PixelAt pixelAt) {
  std::uint32_t redBlue = 0;
  std::uint32_t green = 0;
  for (int k = 0; k < count; ++k) {
    const std::uint32_t colour = pixelAt(k);
    redBlue += (colour & 0xFF00FFu) * weights[k];
    green += (colour & 0x00FF00u) * weights[k];
  }
  return (((redBlue + 0x800080u) >> 8) & 0xFF00FFu) | (((green + 0x8000u) >> 8) & 0x00FF00u);
}

// The same for two pixels, the first weighted `weightOfA`.
inline std::uint32_t Mix2(std::uint32_t a, std::uint32_t b, std::uint32_t weightOfA) {
  const std::uint32_t weightOfB = kFullWeight - weightOfA;
  const std::uint32_t redBlue =
      (a & 0xFF00FFu) * weightOfA + (b & 0xFF00FFu) * weightOfB + 0x800080u;
  const std::uint32_t green = (a & 0x00FF00u) * weightOfA + (b & 0x00FF00u) * weightOfB + 0x8000u;
  return ((redBlue >> 8) & 0xFF00FFu) | ((green >> 8) & 0x00FF00u);
}

// Window pixels left .. left + width - 1 of the area's columns from one picture line.
void ScaleAcross(const std::uint32_t* pictureLine, const LineScaling& columns, int left, int width,
                 std::uint32_t* out) {
  if (columns.mostPixels <= 2) {
    const int* first = columns.first.data() + left;
    const int* next = columns.next.data() + left;
    const std::uint32_t* weight = columns.firstWeight.data() + left;
    for (int x = 0; x < width; ++x)
      out[x] = Mix2(pictureLine[first[x]], pictureLine[next[x]], weight[x]);
    return;
  }
  for (int x = 0; x < width; ++x) {
    const auto column = static_cast<std::size_t>(left + x);
    const std::uint32_t* source = pictureLine + columns.first[column];
    const int count = columns.count[column];
    out[x] = count == 1 ? *source
                        : Mix(&columns.weights[static_cast<std::size_t>(columns.offset[column])],
                              count, [source](int k) { return source[k]; });
  }
}

bool CellLineDiffers(const std::uint32_t* before, const std::uint32_t* after) {
  return std::memcmp(before, after, kGlyphWidth * sizeof(std::uint32_t)) != 0;
}

// Left to itself, SDL puts an X11 window's surface through an OpenGL texture and redraws the
// whole window at every update; with a software OpenGL that is most of the cost of a
// blinking cursor. The X server's own images (in shared memory when it is local) take just
// the rectangles that changed. Other video drivers have no window surface of their own and
// keep SDL's way; a user's SDL_FRAMEBUFFER_ACCELERATION still decides over this.
void PreferTheDisplaysOwnSurface() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11")
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// The window's own icon, for window lists and docks that do not look it up in the menu.
void SetKeyfoxIcon(SDL_Window* window) {
  constexpr int kIconSize = 64;
  std::vector<std::uint32_t> pixels = DrawAppIcon(kIconSize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32,
                                                         kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // a window without an icon works all the same
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// The size of the window as the X server holds it, when the window is on X11. SDL keeps
// a size of its own, corrected only by the X server's notices of a change: asked to go full
// screen and back with no window manager to answer, it can believe the window is as large
// as the screen while the X server kept it as it was, and no notice ever comes. libX11 is
// the one SDL has loaded; it is looked up rather than linked, so that the program needs no
// more than SDL does.
std::optional<SDL_Point> SizeOnTheXServer(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  // Already loaded by SDL: this only takes another reference, let go below.
  void* const library = SDL_LoadObject("libX11.so.6");
  if (library == nullptr) return std::nullopt;
  using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  const auto getAttributes =
      reinterpret_cast<GetWindowAttributes>(SDL_LoadFunction(library, "XGetWindowAttributes"));
  XWindowAttributes attributes{};
  const bool known = getAttributes != nullptr &&
                     getAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0;
  SDL_UnloadObject(library);
  if (!known) return std::nullopt;
  return SDL_Point{attributes.width, attributes.height};
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace

RenderPhase BlinkPhaseAt(double seconds) {
  const std::int64_t frame = FrameNumber(seconds);
  return RenderPhase{(frame / kCharacterBlinkFrames) % 2 == 0,
                     (frame / kCursorBlinkFrames) % 2 == 0};
}

double NextBlinkChangeAfter(double seconds) {
  // The character blink changes on a cursor change too (16 is a multiple of 8).
  const std::int64_t period = FrameNumber(seconds) / kCursorBlinkFrames + 1;
  return static_cast<double>(period * kCursorBlinkFrames) / kRefreshHz;
}

SDL_Rect FourThreeArea(int width, int height) {
  // Width over height 4:3, whichever side is the limit.
  const int fittedWidth = std::min(width, height * 4 / 3);
  const int fittedHeight = std::min(height, width * 3 / 4);
  return SDL_Rect{(width - fittedWidth) / 2, (height - fittedHeight) / 2, fittedWidth,
                  fittedHeight};
}

CellSet ChangedCells(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after) {
  CellSet changed;
  if (before.size() != kPicturePixels || after.size() != kPicturePixels) return changed.set();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int y = 0; y < kGlyphHeight; ++y) {
      const std::size_t line =
          static_cast<std::size_t>((row - 1) * kGlyphHeight + y) * kGraphicsWidth;
      // Most lines are the same; one comparison of the whole line settles them.
      if (std::memcmp(&before[line], &after[line], kGraphicsWidth * sizeof(std::uint32_t)) == 0)
        continue;
      for (int col = 1; col <= kScreenCols; ++col) {
        const std::size_t first = line + static_cast<std::size_t>(col - 1) * kGlyphWidth;
        if (CellLineDiffers(&before[first], &after[first])) changed.set(CellIndex(row, col));
      }
    }
  }
  return changed;
}

CellSet CellsTouchedByBlink(const Screen& screen, RenderPhase from, RenderPhase to) {
  CellSet cells;
  if (screen.Mode() != DisplayMode::kText) return cells;
  if (from.cursorOn != to.cursorOn && screen.CursorVisible()) {
    const CursorPosition cursor = screen.DisplayedCursor();
    cells.set(CellIndex(cursor.row, cursor.col));
  }
  if (from.blinkOn != to.blinkOn) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        if (screen.At(row, col).Blink()) cells.set(CellIndex(row, col));
      }
    }
  }
  return cells;
}

std::vector<SDL_Rect> PictureAreasOf(const CellSet& cells) {
  std::vector<SDL_Rect> areas;
  for (int row = 1; row <= kScreenRows; ++row) {
    int first = 0;
    int last = 0;
    for (int col = 1; col <= kScreenCols; ++col) {
      if (!cells[CellIndex(row, col)]) continue;
      if (first == 0) first = col;
      last = col;
    }
    if (first == 0) continue;
    const SDL_Rect span{(first - 1) * kGlyphWidth, (row - 1) * kGlyphHeight,
                        (last - first + 1) * kGlyphWidth, kGlyphHeight};
    const bool joinsAbove = !areas.empty() && areas.back().x == span.x &&
                            areas.back().w == span.w && areas.back().y + areas.back().h == span.y;
    if (joinsAbove) {
      areas.back().h += kGlyphHeight;
    } else {
      areas.push_back(span);
    }
  }
  return areas;
}

LineScaling LineScalingFor(int windowLength, int pictureLength, ScalingFilter filter) {
  LineScaling line;
  windowLength = std::max(windowLength, 0);
  if (filter == ScalingFilter::kArea) {
    AddAreaWeights(line, windowLength, pictureLength);
  } else {
    AddNearestPixels(line, windowLength, pictureLength);
  }
  line.firstShowing.resize(static_cast<std::size_t>(pictureLength) + 1);
  line.firstBeyond.resize(static_cast<std::size_t>(pictureLength) + 1);
  std::size_t showing = 0;
  std::size_t beyond = 0;
  for (int p = 0; p <= pictureLength; ++p) {
    while (showing < line.first.size() && line.first[showing] + line.count[showing] - 1 < p)
      ++showing;
    while (beyond < line.first.size() && line.first[beyond] < p) ++beyond;
    line.firstShowing[static_cast<std::size_t>(p)] = static_cast<int>(showing);
    line.firstBeyond[static_cast<std::size_t>(p)] = static_cast<int>(beyond);
  }
  if (line.mostPixels <= 2) {
    for (std::size_t i = 0; i < line.first.size(); ++i) {
      const bool two = line.count[i] == 2;
      line.next.push_back(line.first[i] + (two ? 1 : 0));
      line.firstWeight.push_back(line.weights[static_cast<std::size_t>(line.offset[i])]);
    }
  }
  return line;
}

PictureScaling ScalingFor(int windowWidth, int windowHeight, ScalingFilter filter) {
  PictureScaling scaling;
  scaling.windowWidth = windowWidth;
  scaling.windowHeight = windowHeight;
  scaling.area = FourThreeArea(windowWidth, windowHeight);
  scaling.columns = LineScalingFor(scaling.area.w, kGraphicsWidth, filter);
  scaling.rows = LineScalingFor(scaling.area.h, kGraphicsHeight, filter);
  return scaling;
}

SDL_Rect WindowAreaOf(const SDL_Rect& pictureArea, const PictureScaling& scaling) {
  if (pictureArea.w <= 0 || pictureArea.h <= 0)
    return SDL_Rect{scaling.area.x, scaling.area.y, 0, 0};
  auto index = [](int p, int length) { return static_cast<std::size_t>(std::clamp(p, 0, length)); };
  const LineScaling& columns = scaling.columns;
  const LineScaling& rows = scaling.rows;
  const int left = columns.firstShowing[index(pictureArea.x, kGraphicsWidth)];
  const int right = columns.firstBeyond[index(pictureArea.x + pictureArea.w, kGraphicsWidth)];
  const int top = rows.firstShowing[index(pictureArea.y, kGraphicsHeight)];
  const int bottom = rows.firstBeyond[index(pictureArea.y + pictureArea.h, kGraphicsHeight)];
  return SDL_Rect{scaling.area.x + left, scaling.area.y + top, std::max(right - left, 0),
                  std::max(bottom - top, 0)};
}

void ScalePicture(std::span<const std::uint32_t> picture, const PictureScaling& scaling,
                  const SDL_Rect& windowArea, std::uint32_t* target, int targetPitch,
                  std::uint32_t extraBits) {
  if (windowArea.w <= 0 || windowArea.h <= 0) return;
  const int left = windowArea.x - scaling.area.x;
  const int top = windowArea.y - scaling.area.y;
  const auto width = static_cast<std::size_t>(windowArea.w);
  const LineScaling& rows = scaling.rows;
  // Picture lines scaled across, each kept while the window rows that mix it are drawn:
  // a window row needs at most rows.mostPixels consecutive ones, all in different slots.
  const int slots = rows.mostPixels + 1;
  std::vector<std::uint32_t> acrossLines(static_cast<std::size_t>(slots) * width);
  std::vector<int> pictureLineIn(static_cast<std::size_t>(slots), -1);
  auto across = [&](int pictureLine) -> const std::uint32_t* {
    const auto slot = static_cast<std::size_t>(pictureLine % slots);
    std::uint32_t* line = &acrossLines[slot * width];
    if (pictureLineIn[slot] != pictureLine) {
      ScaleAcross(picture.data() + static_cast<std::size_t>(pictureLine) * kGraphicsWidth,
                  scaling.columns, left, windowArea.w, line);
      pictureLineIn[slot] = pictureLine;
    }
    return line;
  };
  std::vector<const std::uint32_t*> mixed(static_cast<std::size_t>(rows.mostPixels));
  for (int y = 0; y < windowArea.h; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(target) +
                                                 static_cast<std::ptrdiff_t>(y) * targetPitch);
    const auto row = static_cast<std::size_t>(top + y);
    const int count = rows.count[row];
    if (count == 1) {
      const std::uint32_t* line = across(rows.first[row]);
      for (std::size_t x = 0; x < width; ++x) out[x] = line[x] | extraBits;
      continue;
    }
    for (int k = 0; k < count; ++k)
      mixed[static_cast<std::size_t>(k)] = across(rows.first[row] + k);
    const std::uint16_t* weights = &rows.weights[static_cast<std::size_t>(rows.offset[row])];
    if (count == 2) {
      const std::uint32_t* upper = mixed[0];
      const std::uint32_t* lower = mixed[1];
      for (std::size_t x = 0; x < width; ++x)
        out[x] = Mix2(upper[x], lower[x], weights[0]) | extraBits;
      continue;
    }
    for (std::size_t x = 0; x < width; ++x) {
      out[x] = Mix(weights, count,
                   [&mixed, x](int k) { return mixed[static_cast<std::size_t>(k)][x]; }) |
               extraBits;
    }
  }
}

Presenter::Presenter(const std::optional<WindowPlace>& place, ScalingFilter filter)
    : filter_(filter) {
  PreferTheDisplaysOwnSurface();
  windowed_ = place.value_or(WindowPlace{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         kDefaultWindowWidth, kDefaultWindowHeight, false});
  const Uint32 fullScreen = windowed_.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  window_ = SDL_CreateWindow(kTitle, windowed_.x, windowed_.y, windowed_.width, windowed_.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullScreen);
  if (window_ == nullptr) Fail("cannot open the window");
  SDL_SetWindowMinimumSize(window_, kGraphicsWidth / 2, kGraphicsWidth * 3 / 8);
  SetKeyfoxIcon(window_);
  NoteWindowedPlace();
  // The surface counts real pixels, also on HiDPI screens, and updating it never waits for
  // the display's vertical sync, which would hold up the program that keeps the sound going.
  if (Surface() == nullptr) Fail("cannot draw in the window");
}

void Presenter::ShowSoundMissing(bool missing) {
  if (missing == soundMissing_) return;
  soundMissing_ = missing;
  SDL_SetWindowTitle(window_, missing ? kTitleWithoutSound : kTitle);
}

Presenter::~Presenter() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void Presenter::NoteScreenContent() {
  if (framesVersion_ == screen_->Version()) return;
  // The picture on show stays, so that the next one can be compared with it.
  if (framesVersion_ == shownVersion_ && shownPhase_ >= 0 &&
      frameReady_[static_cast<std::size_t>(shownPhase_)]) {
    std::swap(previous_, frames_[static_cast<std::size_t>(shownPhase_)]);
    previousValid_ = true;
  }
  framesVersion_ = screen_->Version();
  frameReady_.fill(false);
  anyBlinkingCell_ = false;
  if (screen_->Mode() != DisplayMode::kText) return;
  for (int row = 1; row <= kScreenRows && !anyBlinkingCell_; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (screen_->At(row, col).Blink()) {
        anyBlinkingCell_ = true;
        break;
      }
    }
  }
}

int Presenter::RelevantPhase(RenderPhase phase) const {
  // A phase that changes nothing on this screen counts as "on", so its frames are shared.
  const bool text = screen_->Mode() == DisplayMode::kText;
  if (!text || !screen_->CursorVisible()) phase.cursorOn = true;
  if (!text || !anyBlinkingCell_) phase.blinkOn = true;
  return PhaseIndex(phase);
}

const std::vector<std::uint32_t>& Presenter::Frame(int phaseIndex) {
  auto& frame = frames_[static_cast<std::size_t>(phaseIndex)];
  if (!frameReady_[static_cast<std::size_t>(phaseIndex)]) {
    frame.resize(kPicturePixels);
    RenderScreen(*screen_, PhaseOfIndex(phaseIndex), frame);
    frameReady_[static_cast<std::size_t>(phaseIndex)] = true;
  }
  return frame;
}

bool Presenter::Stale() const { return screen_ != nullptr && screen_->Version() != shownVersion_; }

double Presenter::NextChangeAfter(double now) const {
  const double settled = windowChanged_ ? now : sizeCheckAt_;
  return std::min(settled, NextPictureChangeAfter(now));
}

double Presenter::NextPictureChangeAfter(double now) const {
  if (screen_ == nullptr || screen_->Mode() != DisplayMode::kText) return kNever;
  if (!screen_->CursorVisible() && !anyBlinkingCell_) return kNever;
  return NextBlinkChangeAfter(now);
}

SDL_Surface* Presenter::Surface() {
  // SDL makes a new surface after every change of the window's size.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    wholeWindowDirty_ = true;
    return nullptr;
  }
  if (surface != surface_ || surface->w != scaling_.windowWidth ||
      surface->h != scaling_.windowHeight) {
    surface_ = surface;
    scaling_ = ScalingFor(surface->w, surface->h, filter_);
    const SDL_PixelFormat& format = *surface->format;
    surfaceTakesPicture_ = format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 &&
                           format.Gmask == 0x00FF00 && format.Bmask == 0x0000FF;
    wholeWindowDirty_ = true;
  }
  return surface;
}

void Presenter::Present(double now) {
  NoteWhenTheWindowSettles(now);
  if (screen_ == nullptr) return;
  NoteScreenContent();
  const int phase = RelevantPhase(BlinkPhaseAt(now));
  const bool newContent = shownVersion_ != screen_->Version();
  const bool newPhase = phase != shownPhase_;
  if (!newContent && !newPhase && !wholeWindowDirty_ && !exposed_) return;
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;  // tried again at the next present
  const auto& frame = Frame(phase);
  if (wholeWindowDirty_ || shownPhase_ < 0 || (newContent && !previousValid_)) {
    DrawWholeWindow(surface, frame);
  } else {
    // A blink touches the cursor's cell and the blinking characters; the program, the
    // cells it changed.
    const CellSet changed =
        newContent ? ChangedCells(previous_, frame)
                   : CellsTouchedByBlink(*screen_, PhaseOfIndex(shownPhase_), PhaseOfIndex(phase));
    DrawAreas(surface, frame, PictureAreasOf(changed));
  }
  exposed_ = false;
  previousValid_ = false;
  if (newContent) lastContentShown_ = {screen_->Version(), SDL_GetPerformanceCounter()};
  shownVersion_ = screen_->Version();
  shownPhase_ = phase;
}

void Presenter::DrawWholeWindow(SDL_Surface* surface, std::span<const std::uint32_t> picture) {
  // Black bars beside or above and below the picture; the picture covers the rest.
  const SDL_Rect& area = scaling_.area;
  const std::array<SDL_Rect, 4> bars{
      SDL_Rect{0, 0, surface->w, area.y},
      SDL_Rect{0, area.y + area.h, surface->w, surface->h - area.y - area.h},
      SDL_Rect{0, area.y, area.x, area.h},
      SDL_Rect{area.x + area.w, area.y, surface->w - area.x - area.w, area.h}};
  SDL_FillRects(surface, bars.data(), static_cast<int>(bars.size()),
                SDL_MapRGB(surface->format, 0, 0, 0));
  Draw(surface, picture, scaling_.area);
  SDL_UpdateWindowSurface(window_);
  wholeWindowDirty_ = false;
}

void Presenter::DrawAreas(SDL_Surface* surface, std::span<const std::uint32_t> picture,
                          const std::vector<SDL_Rect>& areas) {
  std::vector<SDL_Rect> windowAreas;
  windowAreas.reserve(areas.size());
  for (const SDL_Rect& area : areas) {
    const SDL_Rect windowArea = WindowAreaOf(area, scaling_);
    if (windowArea.w <= 0 || windowArea.h <= 0) continue;  // too small a window to show it
    Draw(surface, picture, windowArea);
    windowAreas.push_back(windowArea);
  }
  if (exposed_) {
    SDL_UpdateWindowSurface(window_);
  } else if (!windowAreas.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, windowAreas.data(), static_cast<int>(windowAreas.size()));
  }
}

void Presenter::Draw(SDL_Surface* surface, std::span<const std::uint32_t> picture,
                     const SDL_Rect& windowArea) {
  if (windowArea.w <= 0 || windowArea.h <= 0) return;
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0) return;
  const SDL_PixelFormat& format = *surface->format;
  char* const corner = static_cast<char*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(windowArea.y) * surface->pitch +
                       static_cast<std::ptrdiff_t>(windowArea.x) * format.BytesPerPixel;
  if (surfaceTakesPicture_) {
    ScalePicture(picture, scaling_, windowArea, reinterpret_cast<std::uint32_t*>(corner),
                 surface->pitch, format.Amask);
  } else {
    // Any other pixel format: scaled as 0xRRGGBB, then converted by SDL.
    const int stagingPitch = windowArea.w * static_cast<int>(sizeof(std::uint32_t));
    staging_.resize(static_cast<std::size_t>(windowArea.w) *
                    static_cast<std::size_t>(windowArea.h));
    ScalePicture(picture, scaling_, windowArea, staging_.data(), stagingPitch);
    SDL_ConvertPixels(windowArea.w, windowArea.h, SDL_PIXELFORMAT_RGB888, staging_.data(),
                      stagingPitch, format.format, corner, surface->pitch);
  }
  if (lock) SDL_UnlockSurface(surface);
}

void Presenter::OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      wholeWindowDirty_ = true;
      windowChanged_ = true;
      NoteWindowedPlace();
      break;
    case SDL_WINDOWEVENT_MOVED:
      windowChanged_ = true;
      NoteWindowedPlace();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: exposed_ = true; break;
    default: break;
  }
}

bool Presenter::FullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Presenter::NoteWindowedPlace() {
  if (FullScreen()) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  // The size kept is the window's own, whatever SDL believes it to be.
  if (const auto real = SizeOnTheXServer(window_)) {
    windowed_.width = real->x;
    windowed_.height = real->y;
  }
  // A window manager puts a new window's frame, not its inside, where it is asked to: the
  // place kept is the frame's, or the window would creep down by its title bar every start.
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    windowed_.x -= left;
    windowed_.y -= top;
  }
}

WindowPlace Presenter::Place() const {
  WindowPlace place = windowed_;
  place.fullScreen = FullScreen();
  return place;
}

void Presenter::ToggleFullScreen() {
  const bool full = FullScreen();
  if (!full) NoteWindowedPlace();
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  wholeWindowDirty_ = true;
  windowChanged_ = true;
}

void Presenter::NoteWhenTheWindowSettles(double now) {
  if (windowChanged_) {
    windowChanged_ = false;
    sizeCheckAt_ = now + kWindowSettleSeconds;
  } else if (now >= sizeCheckAt_) {
    sizeCheckAt_ = kNever;
    MatchTheRealSize();
  }
}

void Presenter::MatchTheRealSize() {
  const auto real = SizeOnTheXServer(window_);
  if (!real) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (real->x == width && real->y == height) return;
  // SDL draws for a size the window does not have: the picture would be cut off or
  // squeezed into a corner. A full screen that never came (no window manager took the
  // request) is given up; the window stays as the X server holds it.
  if (FullScreen()) SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, real->x, real->y);
  wholeWindowDirty_ = true;
  NoteWindowedPlace();
}

}  // namespace keyfox

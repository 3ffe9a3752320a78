#include "platform/sdl/sdl_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/font8x14.h"

namespace keyfox {
namespace {

constexpr const char* kTitle = "Keyfox";
constexpr const char* kTitleWithoutSound = "Keyfox - no sound";

constexpr int kDefaultWindowWidth = 960;
constexpr int kDefaultWindowHeight = 720;
constexpr double kNever = 1e300;
constexpr std::size_t kPicturePixels = static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight;

std::int64_t FrameNumber(double seconds) { return static_cast<std::int64_t>(std::floor(seconds * kRefreshHz)); }

constexpr int PhaseIndex(RenderPhase phase) { return (phase.cursorOn ? 1 : 0) + (phase.blinkOn ? 2 : 0); }
constexpr RenderPhase PhaseOfIndex(int index) { return RenderPhase{(index & 2) != 0, (index & 1) != 0}; }

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// For every pixel of a target line, the source pixel under its middle.
std::vector<int> NearestSources(int targetLength, int sourceLength) {
  std::vector<int> sources(static_cast<std::size_t>(std::max(targetLength, 0)));
  for (int target = 0; target < targetLength; ++target) {
    sources[static_cast<std::size_t>(target)] =
        static_cast<int>((2LL * target + 1) * sourceLength / (2LL * targetLength));
  }
  return sources;
}

// For every source pixel 0..sourceLength, the first target pixel that shows it or a later one.
std::vector<int> FirstTargets(const std::vector<int>& sources, int sourceLength) {
  std::vector<int> first(static_cast<std::size_t>(sourceLength) + 1);
  std::size_t target = 0;
  for (int source = 0; source <= sourceLength; ++source) {
    while (target < sources.size() && sources[target] < source) ++target;
    first[static_cast<std::size_t>(source)] = static_cast<int>(target);
  }
  return first;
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
  if (driver != nullptr && std::string_view(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

RenderPhase BlinkPhaseAt(double seconds) {
  const std::int64_t frame = FrameNumber(seconds);
  return RenderPhase{(frame / kCharacterBlinkFrames) % 2 == 0, (frame / kCursorBlinkFrames) % 2 == 0};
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
  return SDL_Rect{(width - fittedWidth) / 2, (height - fittedHeight) / 2, fittedWidth, fittedHeight};
}

CellSet ChangedCells(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after) {
  CellSet changed;
  if (before.size() != kPicturePixels || after.size() != kPicturePixels) return changed.set();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int y = 0; y < kGlyphHeight; ++y) {
      const std::size_t line = static_cast<std::size_t>((row - 1) * kGlyphHeight + y) * kGraphicsWidth;
      // Most lines are the same; one comparison of the whole line settles them.
      if (std::memcmp(&before[line], &after[line], kGraphicsWidth * sizeof(std::uint32_t)) == 0) continue;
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
    const SDL_Rect span{(first - 1) * kGlyphWidth, (row - 1) * kGlyphHeight, (last - first + 1) * kGlyphWidth,
                        kGlyphHeight};
    const bool joinsAbove = !areas.empty() && areas.back().x == span.x && areas.back().w == span.w &&
                            areas.back().y + areas.back().h == span.y;
    if (joinsAbove) {
      areas.back().h += kGlyphHeight;
    } else {
      areas.push_back(span);
    }
  }
  return areas;
}

PictureScaling ScalingFor(int windowWidth, int windowHeight) {
  PictureScaling scaling;
  scaling.windowWidth = windowWidth;
  scaling.windowHeight = windowHeight;
  scaling.area = FourThreeArea(windowWidth, windowHeight);
  scaling.sourceColumn = NearestSources(scaling.area.w, kGraphicsWidth);
  scaling.sourceRow = NearestSources(scaling.area.h, kGraphicsHeight);
  scaling.firstColumnOf = FirstTargets(scaling.sourceColumn, kGraphicsWidth);
  scaling.firstRowOf = FirstTargets(scaling.sourceRow, kGraphicsHeight);
  return scaling;
}

SDL_Rect WindowAreaOf(const SDL_Rect& pictureArea, const PictureScaling& scaling) {
  auto column = [&scaling](int x) { return scaling.firstColumnOf[static_cast<std::size_t>(std::clamp(x, 0, kGraphicsWidth))]; };
  auto row = [&scaling](int y) { return scaling.firstRowOf[static_cast<std::size_t>(std::clamp(y, 0, kGraphicsHeight))]; };
  const int left = column(pictureArea.x);
  const int top = row(pictureArea.y);
  return SDL_Rect{scaling.area.x + left, scaling.area.y + top, column(pictureArea.x + pictureArea.w) - left,
                  row(pictureArea.y + pictureArea.h) - top};
}

void ScalePicture(std::span<const std::uint32_t> picture, const PictureScaling& scaling, const SDL_Rect& windowArea,
                  std::uint32_t* target, int targetPitch, std::uint32_t extraBits) {
  const int* columns = scaling.sourceColumn.data() + (windowArea.x - scaling.area.x);
  const int* rows = scaling.sourceRow.data() + (windowArea.y - scaling.area.y);
  const std::uint32_t* previousLine = nullptr;
  for (int y = 0; y < windowArea.h; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(target) +
                                                   static_cast<std::ptrdiff_t>(y) * targetPitch);
    // A picture line that covers several window lines is scaled once and copied.
    if (y > 0 && rows[y] == rows[y - 1]) {
      std::memcpy(line, previousLine, static_cast<std::size_t>(windowArea.w) * sizeof(std::uint32_t));
    } else {
      const std::uint32_t* source = picture.data() + static_cast<std::size_t>(rows[y]) * kGraphicsWidth;
      for (int x = 0; x < windowArea.w; ++x) line[x] = source[columns[x]] | extraBits;
    }
    previousLine = line;
  }
}

Presenter::Presenter() {
  PreferTheDisplaysOwnSurface();
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWindowWidth,
                             kDefaultWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) Fail("cannot open the window");
  SDL_SetWindowMinimumSize(window_, kGraphicsWidth / 2, kGraphicsWidth * 3 / 8);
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
  if (framesVersion_ == shownVersion_ && shownPhase_ >= 0 && frameReady_[static_cast<std::size_t>(shownPhase_)]) {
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
  if (surface != surface_ || surface->w != scaling_.windowWidth || surface->h != scaling_.windowHeight) {
    surface_ = surface;
    scaling_ = ScalingFor(surface->w, surface->h);
    const SDL_PixelFormat& format = *surface->format;
    surfaceTakesPicture_ = format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0x00FF00 &&
                           format.Bmask == 0x0000FF;
    wholeWindowDirty_ = true;
  }
  return surface;
}

void Presenter::Present(double now) {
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
    const CellSet changed = newContent ? ChangedCells(previous_, frame)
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
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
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

void Presenter::Draw(SDL_Surface* surface, std::span<const std::uint32_t> picture, const SDL_Rect& windowArea) {
  if (windowArea.w <= 0 || windowArea.h <= 0) return;
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0) return;
  const SDL_PixelFormat& format = *surface->format;
  char* const corner = static_cast<char*>(surface->pixels) + static_cast<std::ptrdiff_t>(windowArea.y) * surface->pitch +
                       static_cast<std::ptrdiff_t>(windowArea.x) * format.BytesPerPixel;
  if (surfaceTakesPicture_) {
    ScalePicture(picture, scaling_, windowArea, reinterpret_cast<std::uint32_t*>(corner), surface->pitch, format.Amask);
  } else {
    // Any other pixel format: scaled as 0xRRGGBB, then converted by SDL.
    const int stagingPitch = windowArea.w * static_cast<int>(sizeof(std::uint32_t));
    staging_.resize(static_cast<std::size_t>(windowArea.w) * static_cast<std::size_t>(windowArea.h));
    ScalePicture(picture, scaling_, windowArea, staging_.data(), stagingPitch);
    SDL_ConvertPixels(windowArea.w, windowArea.h, SDL_PIXELFORMAT_RGB888, staging_.data(), stagingPitch,
                      format.format, corner, surface->pitch);
  }
  if (lock) SDL_UnlockSurface(surface);
}

void Presenter::OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: wholeWindowDirty_ = true; break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: exposed_ = true; break;
    default: break;
  }
}

void Presenter::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  wholeWindowDirty_ = true;
}

}  // namespace keyfox

#include "platform/sdl/sdl_presenter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/font8x14.h"

namespace keyfox {
namespace {

constexpr int kDefaultWindowWidth = 960;
constexpr int kDefaultWindowHeight = 720;
constexpr int kTexturePitch = kGraphicsWidth * 4;
constexpr double kNever = 1e300;

std::int64_t FrameNumber(double seconds) { return static_cast<std::int64_t>(std::floor(seconds * kRefreshHz)); }

constexpr int PhaseIndex(RenderPhase phase) { return (phase.cursorOn ? 1 : 0) + (phase.blinkOn ? 2 : 0); }
constexpr RenderPhase PhaseOfIndex(int index) { return RenderPhase{(index & 2) != 0, (index & 1) != 0}; }

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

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

Presenter::Presenter() {
  // Nearest-pixel stretching keeps the 8x14 glyphs sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window_ = SDL_CreateWindow("Keyfox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWindowWidth,
                             kDefaultWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) Fail("cannot open the window");
  SDL_SetWindowMinimumSize(window_, kGraphicsWidth / 2, kGraphicsWidth * 3 / 8);
  // No vertical sync: presenting must never hold up the program, which keeps the sound going.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) Fail("cannot draw in the window");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kGraphicsWidth,
                               kGraphicsHeight);
  if (texture_ == nullptr) Fail("cannot make the screen texture");
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

Presenter::~Presenter() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void Presenter::NoteScreenContent() {
  if (framesVersion_ == screen_->Version()) return;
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
    frame.resize(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight);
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

void Presenter::Upload(const std::vector<std::uint32_t>& frame, const SDL_Rect* area) {
  const std::uint32_t* first = frame.data();
  if (area != nullptr) first += static_cast<std::size_t>(area->y) * kGraphicsWidth + area->x;
  SDL_UpdateTexture(texture_, area, first, kTexturePitch);
}

void Presenter::Present(double now) {
  if (screen_ == nullptr) return;
  NoteScreenContent();
  const int phase = RelevantPhase(BlinkPhaseAt(now));
  const bool newContent = shownVersion_ != screen_->Version();
  if (newContent || phase != shownPhase_) {
    const auto& frame = Frame(phase);
    // When only the cursor blinked, only its cell changed.
    const bool onlyCursor = !newContent && (phase & 2) == (shownPhase_ & 2);
    if (onlyCursor) {
      const SDL_Rect cell{(screen_->CursorCol() - 1) * kGlyphWidth, (screen_->CursorRow() - 1) * kGlyphHeight,
                          kGlyphWidth, kGlyphHeight};
      Upload(frame, &cell);
    } else {
      Upload(frame, nullptr);
    }
    shownVersion_ = screen_->Version();
    shownPhase_ = phase;
    redrawNeeded_ = true;
  }
  if (redrawNeeded_) Draw();
}

void Presenter::Draw() {
  int width = 0;
  int height = 0;
  // The renderer's own size counts real pixels on HiDPI screens.
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const SDL_Rect area = FourThreeArea(width, height);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
  redrawNeeded_ = false;
}

void Presenter::OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: redrawNeeded_ = true; break;
    default: break;
  }
}

void Presenter::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redrawNeeded_ = true;
}

}  // namespace keyfox

#pragma once
// The window that shows the emulated PC display: the screen rendered at 640x350 into a
// texture and stretched, pixel-sharp, over the largest 4:3 area of the window, as on the
// monitors these screens were made for. It blinks like the PC's display adapter.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render.h"
#include "platform/screen.h"

namespace keyfox {

// The EGA's 350-line modes refresh 60 times a second; the adapter turns the cursor on or
// off every 8 frames and blinking characters every 16.
inline constexpr double kRefreshHz = 60;
inline constexpr int kCursorBlinkFrames = 8;
inline constexpr int kCharacterBlinkFrames = 16;

// The blink phases at a time in seconds, counted from any fixed start.
RenderPhase BlinkPhaseAt(double seconds);
// The next time after `seconds` at which a blink phase changes.
double NextBlinkChangeAfter(double seconds);

// The largest 4:3 rectangle in an area of the given size, centred.
SDL_Rect FourThreeArea(int width, int height);

class Presenter {
 public:
  // Opens the window; throws std::runtime_error when it cannot.
  Presenter();
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  void Attach(const Screen& screen) { screen_ = &screen; }

  // Brings the window up to date with the screen at the given time (seconds since the
  // presenter was made): uploads only what changed, draws only when something did.
  void Present(double now);
  // Whether the picture shown is older than the screen's content.
  bool Stale() const;
  // When the picture next changes by itself (a blink), or a large number when it never does.
  double NextChangeAfter(double now) const;

  void OnWindowEvent(const SDL_WindowEvent& event);
  void ToggleFullScreen();

 private:
  // What a frame depends on besides the screen's content: the blink phases that show.
  int RelevantPhase(RenderPhase phase) const;
  const std::vector<std::uint32_t>& Frame(int phaseIndex);
  void Upload(const std::vector<std::uint32_t>& frame, const SDL_Rect* area);
  void Draw();
  void NoteScreenContent();

  const Screen* screen_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;

  // Frames of the current screen content, one per blink phase, made when first needed.
  std::array<std::vector<std::uint32_t>, 4> frames_;
  std::array<bool, 4> frameReady_{};
  std::uint64_t framesVersion_ = ~std::uint64_t{0};
  bool anyBlinkingCell_ = false;

  std::uint64_t shownVersion_ = ~std::uint64_t{0};
  int shownPhase_ = -1;
  bool redrawNeeded_ = true;
};

}  // namespace keyfox

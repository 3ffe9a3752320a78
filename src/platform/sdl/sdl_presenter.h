#pragma once
// The window that shows the emulated PC display: the screen rendered at 640x350 and
// scaled, even and sharp, over the largest 4:3 area of the window, as on the monitors these
// screens were made for. It blinks like the PC's display adapter.
//
// The picture is drawn by our own scaling into the window's surface, and only
// the rectangles that changed are sent to the display: a blinking cursor costs one cell, not
// a whole window redrawn through a renderer several times a second.

#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/render.h"
#include "platform/screen.h"
#include "platform/sdl/window_place.h"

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

// --- which parts of the 640x350 picture changed -------------------------------------------

// A set of the 80x25 character cells; in the graphics mode the same 8x14 blocks of pixels.
using CellSet = std::bitset<kScreenRows * kScreenCols>;
constexpr std::size_t CellIndex(int row, int col) {
  return static_cast<std::size_t>((row - 1) * kScreenCols + col - 1);
}

// The cells whose pixels differ between two 640x350 pictures.
CellSet ChangedCells(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after);

// The cells that can look different when the blink phases go from `from` to `to` and the
// screen stays the same: the cursor's cell and the blinking characters.
CellSet CellsTouchedByBlink(const Screen& screen, RenderPhase from, RenderPhase to);

// Rectangles of the picture (in its pixels) that cover the cells: per cell row one span from
// the first to the last cell in it, spans over the same columns in neighbouring rows joined.
// At most one per row, so few enough to hand to the display one by one.
std::vector<SDL_Rect> PictureAreasOf(const CellSet& cells);

// --- scaling into the window -----------------------------------------------------------------

// How the picture is scaled. By area, every window pixel is the average of the picture pixels
// it covers, weighed by how much of it each covers: inside a picture pixel the colour is
// exact, only the window pixels on the border of two are mixed, so strokes keep one width
// at every scale and none is lost when the window is small. Nearest takes the picture pixel
// under the window pixel's middle: sharp, but strokes one window pixel wider here and there.
enum class ScalingFilter { kArea, kNearest };

// The weights of a window pixel's picture pixels add up to this.
inline constexpr int kFullWeight = 256;

// How one direction (the columns or the rows) of the 4:3 area takes from the picture.
struct LineScaling {
  // Window pixel i shows picture pixels first[i] .. first[i] + count[i] - 1, with the
  // weights weights[offset[i]] ... (none of them zero).
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> offset;
  std::vector<std::uint16_t> weights;
  // For every picture pixel p in 0..length (the picture's width or height): the first window
  // pixel that shows p or a later one, and the first that shows p or a later one only; the
  // entries past the last are the area's length.
  std::vector<int> firstShowing;
  std::vector<int> firstBeyond;
  int mostPixels = 1;  // the largest count
  // When no window pixel shows more than two picture pixels (from one-to-one up), the same
  // as a pair: picture pixels first[i] and next[i] (first[i] + 1, or first[i] again when
  // there is one), the first weighted firstWeight[i]. The common case, drawn faster.
  std::vector<int> next;
  std::vector<std::uint32_t> firstWeight;
};
LineScaling LineScalingFor(int windowLength, int pictureLength, ScalingFilter filter);

// How the picture lies on a window (or window surface) of a given size in pixels.
struct PictureScaling {
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_Rect area{};  // the 4:3 area the picture fills
  LineScaling columns;
  LineScaling rows;
};
PictureScaling ScalingFor(int windowWidth, int windowHeight,
                          ScalingFilter filter = ScalingFilter::kArea);

// The window rectangle whose pixels show something of a rectangle of the picture; empty
// (zero width or height) when the picture rectangle is empty.
SDL_Rect WindowAreaOf(const SDL_Rect& pictureArea, const PictureScaling& scaling);

// Draws the window rectangle `windowArea` (inside scaling.area) from the 640x350 picture of
// 0xRRGGBB. `target` points at the window pixel at the rectangle's top left, rows
// `targetPitch` bytes apart; `extraBits` is or-ed into every pixel (an opaque alpha).
void ScalePicture(std::span<const std::uint32_t> picture, const PictureScaling& scaling,
                  const SDL_Rect& windowArea, std::uint32_t* target, int targetPitch,
                  std::uint32_t extraBits = 0);

class Presenter {
 public:
  // Opens the window: at `place` (full screen if it was) when given, else centred at the
  // default size, with Keyfox's icon; throws std::runtime_error when it cannot.
  explicit Presenter(const std::optional<WindowPlace>& place = std::nullopt,
                     ScalingFilter filter = ScalingFilter::kArea);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  void Attach(const Screen& screen) { screen_ = &screen; }

  // Brings the window up to date with the screen at the given time (seconds since the
  // presenter was made): draws and sends only the cells that changed, nothing when none did.
  void Present(double now);
  // Whether the picture shown is older than the screen's content.
  bool Stale() const;
  // When the picture next changes by itself (a blink), or the window's size is to be checked
  // once it has settled; a large number when neither is to come.
  double NextChangeAfter(double now) const;

  // The screen content the window last took on: the screen's version and the performance
  // counter when the window update had been handed to the display. For measuring how soon
  // a change shows.
  struct ContentShown {
    std::uint64_t version = 0;
    std::uint64_t counter = 0;
  };
  ContentShown LastContentShown() const { return lastContentShown_; }

  void OnWindowEvent(const SDL_WindowEvent& event);
  void ToggleFullScreen();
  // Where the window is now: its place out of full screen, and whether it is full screen.
  WindowPlace Place() const;
  SDL_Window* Window() const { return window_; }
  // The window's title tells whether the Morse can be heard: "Keyfox", or "Keyfox - no
  // sound" while there is no sound output (the screen itself stays as the program drew it).
  void ShowSoundMissing(bool missing);

 private:
  // What a frame depends on besides the screen's content: the blink phases that show.
  int RelevantPhase(RenderPhase phase) const;
  bool FullScreen() const;
  void NoteWindowedPlace();
  double NextPictureChangeAfter(double now) const;
  // Once the window has been left alone a while after a change (a toggle, a move, a new
  // size), makes SDL's size of it the one the X server holds, if they differ.
  void NoteWhenTheWindowSettles(double now);
  void MatchTheRealSize();
  const std::vector<std::uint32_t>& Frame(int phaseIndex);
  void NoteScreenContent();
  // The window's surface, with the scaling made for its size; nullptr when there is none.
  SDL_Surface* Surface();
  void DrawWholeWindow(SDL_Surface* surface, std::span<const std::uint32_t> picture);
  void DrawAreas(SDL_Surface* surface, std::span<const std::uint32_t> picture,
                 const std::vector<SDL_Rect>& areas);
  void Draw(SDL_Surface* surface, std::span<const std::uint32_t> picture,
            const SDL_Rect& windowArea);

  const Screen* screen_ = nullptr;
  SDL_Window* window_ = nullptr;
  ScalingFilter filter_;
  WindowPlace windowed_;        // the window's place when last seen out of full screen
  bool windowChanged_ = true;   // since the last present: the size is to be checked
  double sizeCheckAt_ = 1e300;  // when it is, once the window has settled
  bool soundMissing_ = false;

  // Frames of the current screen content, one per blink phase, made when first needed.
  std::array<std::vector<std::uint32_t>, 4> frames_;
  std::array<bool, 4> frameReady_{};
  std::uint64_t framesVersion_ = ~std::uint64_t{0};
  bool anyBlinkingCell_ = false;
  // The picture shown before the screen's content last changed, to find what changed.
  std::vector<std::uint32_t> previous_;
  bool previousValid_ = false;

  std::uint64_t shownVersion_ = ~std::uint64_t{0};
  ContentShown lastContentShown_;
  int shownPhase_ = -1;

  // The surface the scaling was made for.
  SDL_Surface* surface_ = nullptr;
  PictureScaling scaling_;
  bool surfaceTakesPicture_ = false;  // 32-bit 0xRRGGBB (with or without alpha): drawn straight in
  std::vector<std::uint32_t> staging_;  // for other pixel formats, converted by SDL
  bool wholeWindowDirty_ = true;        // the surface has to be drawn anew
  bool exposed_ = false;                // the display lost the window's pixels: send them again
};

}  // namespace keyfox

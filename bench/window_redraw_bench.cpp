// What a full-window redraw of the desktop window costs at 1920x1080, full screen, until
// the X server holds the new picture: the presenter scales a text screen into the window's
// surface and hands it to the display, and then one pixel of the window is read back from
// the X server over SDL's own connection (requests are served in order, so the picture is
// there when the pixel arrives) and checked. Printed for today's scaling by area and for
// the nearest-pixel scaling of earlier versions. Budget: 2 ms a redraw.
//
// It needs an X display of 1920x1080 and fails without one, e.g.
//   Xvfb :95 -screen 0 1920x1080x24 & DISPLAY=:95 build/window_redraw_bench

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_presenter.h"

// After Keyfox's own headers: Xlib's macros and its Screen would clash with them.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using keyfox::Presenter;
using keyfox::ScalingFilter;
using keyfox::WindowPlace;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRedraws = 300;
constexpr double kBudgetMs = 2.0;

// Fills the screen with text on the background colour: every cell changes with it.
void FillWithText(keyfox::Screen& screen, int background) {
  screen.Color(15, background);
  screen.Cls();
  for (int row = 1; row <= keyfox::kScreenRows; ++row) {
    screen.Locate(row, 1);
    std::string line;
    for (int col = 0; col < keyfox::kScreenCols - (row == keyfox::kScreenRows ? 1 : 0); ++col) {
      line += static_cast<char>('A' + (row + col) % 26);
    }
    screen.Print(line);
  }
}

struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

XWindow XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    throw std::runtime_error("the window is not on an X server");
  }
  return XWindow{info.info.x11.display, info.info.x11.window};
}

// The pixel at x, y of the window as the X server has it, as 0xRRGGBB.
std::uint32_t ServerPixel(const XWindow& x11, int x, int y) {
  XImage* image = XGetImage(x11.display, x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot read the window back from the X server");
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// The scaling alone, into memory, for comparison: how much of a redraw it is.
double ScalingInMemoryMs(ScalingFilter filter) {
  keyfox::Screen screen;
  FillWithText(screen, 1);
  const std::vector<std::uint32_t> picture = keyfox::RenderScreen(screen);
  const keyfox::PictureScaling scaling = keyfox::ScalingFor(kWidth, kHeight, filter);
  std::vector<std::uint32_t> window(static_cast<std::size_t>(kWidth) * kHeight);
  std::uint32_t* corner =
      &window[static_cast<std::size_t>(scaling.area.y) * kWidth + scaling.area.x];
  std::vector<double> ms;
  for (int i = 0; i < kRedraws; ++i) {
    const auto start = Clock::now();
    keyfox::ScalePicture(picture, scaling, scaling.area, corner, kWidth * 4, 0xFF000000);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return Percentile(ms, 0.5);
}

// Times kRedraws whole-window redraws with the filter; returns the median in ms.
double Measure(ScalingFilter filter, const char* name) {
  keyfox::Screen screen;
  Presenter presenter(WindowPlace{0, 0, 960, 720, true}, filter);
  presenter.Attach(screen);
  // Let the window reach full screen.
  for (int wait = 0; wait < 200; ++wait) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_WINDOWEVENT) presenter.OnWindowEvent(event.window);
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(presenter.Window(), &w, &h);
    if (w == kWidth && h == kHeight) break;
    SDL_Delay(10);
  }
  SDL_Surface* surface = SDL_GetWindowSurface(presenter.Window());
  if (surface == nullptr || surface->w != kWidth || surface->h != kHeight) {
    throw std::runtime_error("the window did not become 1920x1080 full screen");
  }
  const XWindow x11 = XWindowOf(presenter.Window());
  // A background pixel of the first cell, where the two screens differ.
  const SDL_Rect area = keyfox::FourThreeArea(kWidth, kHeight);
  const int probeX = area.x + 1;
  const int probeY = area.y + 1;
  const std::uint32_t blueColour = keyfox::EgaColour(1);
  const std::uint32_t redColour = keyfox::EgaColour(4);

  std::vector<double> ms;
  SDL_WindowEvent resized{};
  resized.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  for (int i = 0; i < kRedraws + 10; ++i) {
    const bool useRed = i % 2 == 1;
    FillWithText(screen, useRed ? 4 : 1);
    presenter.OnWindowEvent(resized);  // the whole window is drawn anew
    const auto start = Clock::now();
    presenter.Present(0);
    const std::uint32_t seen = ServerPixel(x11, probeX, probeY);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (seen != (useRed ? redColour : blueColour)) {
      char message[128];
      std::snprintf(message, sizeof message, "the X server shows #%06X, not the picture drawn",
                    seen);
      throw std::runtime_error(message);
    }
    if (i >= 10) ms.push_back(elapsed);  // the first few warm up
  }
  const double median = Percentile(ms, 0.5);
  std::printf(
      "%-8s full-window redraw at %dx%d, at the X server: median %.2f ms, 90%% %.2f ms, max %.2f "
      "ms%s\n"
      "%-8s (of which the scaling alone, in memory: median %.2f ms)\n",
      name, kWidth, kHeight, median, Percentile(ms, 0.9), Percentile(ms, 1.0),
      median <= kBudgetMs ? "" : "  (over the 2 ms budget)", "", ScalingInMemoryMs(filter));
  return median;
}

}  // namespace

int main() {
  try {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) != "x11") {
      throw std::runtime_error("needs an X display (SDL's x11 video driver), found " +
                               std::string(driver == nullptr ? "none" : driver));
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w != kWidth || mode.h != kHeight) {
      throw std::runtime_error("needs a display of 1920x1080, found " + std::to_string(mode.w) +
                               "x" + std::to_string(mode.h));
    }
    Measure(ScalingFilter::kNearest, "nearest");
    const double area = Measure(ScalingFilter::kArea, "area");
    SDL_Quit();
    return area <= kBudgetMs ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "window_redraw_bench: %s\n", error.what());
    SDL_Quit();
    return 1;
  }
}

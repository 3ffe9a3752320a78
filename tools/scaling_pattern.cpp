// keyfox-scaling-pattern: the desktop window showing a test pattern of one-pixel lines, for
// measuring on a screenshot how evenly the 640x350 picture is scaled.
//
//   keyfox-scaling-pattern WIDTH HEIGHT|full columns|rows PHASE [nearest]
//
// Lights every fourth picture column (or row), those whose number leaves PHASE (0 to 3)
// when divided by 4, white on black; four phases together light every picture pixel once.
// The window opens at WIDTH x HEIGHT, or full screen with "full"; "nearest" scales as
// earlier versions did. Prints "shown WIDTHxHEIGHT" once the picture is on the window,
// then keeps it there until the window is closed (or the program is sent SIGTERM).

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/font8x14.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_presenter.h"

namespace {

using namespace keyfox;

constexpr int kWhite = 15;
constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 720;

int ToInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size())
    throw std::runtime_error("not a number: " + std::string(text));
  return value;
}

void DrawPattern(Screen& screen, bool columns, int phase) {
  screen.SetMode(DisplayMode::kGraphics);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      if ((columns ? x : y) % 4 == phase) screen.SetPixel(x, y, kWhite);
    }
  }
}

int Run(int argc, char** argv) {
  const std::string_view usage =
      "usage: keyfox-scaling-pattern WIDTH HEIGHT|full columns|rows PHASE [nearest]";
  if (argc < 5 || argc > 6) throw std::runtime_error(std::string(usage));
  const bool full = std::string_view(argv[2]) == "full";
  const int width = full ? kDefaultWidth : ToInt(argv[1]);
  const int height = full ? kDefaultHeight : ToInt(argv[2]);
  const std::string_view axis = argv[3];
  const int phase = ToInt(argv[4]);
  if ((axis != "columns" && axis != "rows") || phase < 0 || phase > 3)
    throw std::runtime_error(std::string(usage));
  const bool nearest = argc == 6 && std::string_view(argv[5]) == "nearest";
  if (argc == 6 && !nearest) throw std::runtime_error(std::string(usage));

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
  Screen screen;
  DrawPattern(screen, axis == "columns", phase);
  int shownWidth = 0;
  int shownHeight = 0;
  {
    Presenter presenter(WindowPlace{0, 0, width, height, full},
                        nearest ? ScalingFilter::kNearest : ScalingFilter::kArea);
    presenter.Attach(screen);
    SDL_DisplayMode display{};
    SDL_GetDesktopDisplayMode(0, &display);
    const int wantedWidth = full ? display.w : width;
    const int wantedHeight = full ? display.h : height;
    bool said = false;
    for (bool running = true; running;) {
      SDL_Event event;
      while (SDL_WaitEventTimeout(&event, 20) != 0) {
        if (event.type == SDL_QUIT) running = false;
        if (event.type == SDL_WINDOWEVENT) presenter.OnWindowEvent(event.window);
        if (!SDL_PollEvent(nullptr)) break;
      }
      presenter.Present(SDL_GetTicks() / 1000.0);
      SDL_Surface* surface = SDL_GetWindowSurface(presenter.Window());
      if (!said && surface != nullptr && surface->w == wantedWidth && surface->h == wantedHeight) {
        shownWidth = surface->w;
        shownHeight = surface->h;
        std::printf("shown %dx%d\n", shownWidth, shownHeight);
        std::fflush(stdout);
        said = true;
      }
    }
  }
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "keyfox-scaling-pattern: %s\n", error.what());
    return 2;
  }
}

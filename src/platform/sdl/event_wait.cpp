#include "platform/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cmath>

namespace keyfox {
namespace {

int ConnectionOf(SDL_Window* window) {
  if (window == nullptr) return -1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

}  // namespace

EventWait::EventWait(SDL_Window* window) : connection_(ConnectionOf(window)) {}

void EventWait::For(double seconds) const {
  if (connection_ < 0) {
    const double ms = std::ceil(seconds * 1000);
    SDL_Delay(static_cast<Uint32>(std::clamp(ms, 1.0, kLookWithoutConnection_ms)));
    return;
  }
  const double ms = std::ceil(std::min(seconds, kLongestWatch) * 1000);
  pollfd watched{connection_, POLLIN, 0};
  // Interrupted by a signal it returns early, which is as good: the caller looks again.
  poll(&watched, 1, static_cast<int>(std::max(ms, 1.0)));
}

}  // namespace keyfox

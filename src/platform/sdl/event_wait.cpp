#include "platform/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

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

bool IsKeyEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT: return true;
    default: return false;
  }
}

}  // namespace

EventWait::EventWait(SDL_Window* window)
    : connection_(ConnectionOf(window)), waiter_(SDL_ThreadID()) {
  if (connection_ < 0) return;
  queued_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (queued_ < 0) {
    connection_ = -1;  // without the counter a pushed event could wait: look every 2 ms
    return;
  }
  SDL_AddEventWatch(&EventWait::OnEventQueued, this);
}

EventWait::~EventWait() {
  if (queued_ < 0) return;
  SDL_DelEventWatch(&EventWait::OnEventQueued, this);
  close(queued_);
}

int EventWait::OnEventQueued(void* self, SDL_Event* event) {
  // Runs on the thread that queued the event. What the waiting thread queues itself (each
  // fetch even queues a marker) it fetches before it waits: only other threads wake it.
  auto& wait = *static_cast<EventWait*>(self);
  if (SDL_ThreadID() == wait.waiter_) {
    if (IsKeyEvent(*event)) wait.lastInput_ = SDL_GetPerformanceCounter();
    return 1;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(wait.queued_, &one, sizeof one);
  return 1;
}

void EventWait::For(double seconds) {
  if (connection_ < 0) {
    const double ms = std::ceil(seconds * 1000);
    SDL_Delay(static_cast<Uint32>(std::clamp(ms, 1.0, kLookWithoutConnection_ms)));
    return;
  }
  const double sinceLastInput = static_cast<double>(SDL_GetPerformanceCounter() - lastInput_) /
                                static_cast<double>(SDL_GetPerformanceFrequency());
  const double ms = std::ceil(std::min(seconds, LongestWatch(sinceLastInput)) * 1000);
  std::array<pollfd, 2> watched{pollfd{connection_, POLLIN, 0}, pollfd{queued_, POLLIN, 0}};
  // Interrupted by a signal it returns early, which is as good: the caller looks again.
  poll(watched.data(), watched.size(), static_cast<int>(std::max(ms, 1.0)));
  if ((watched[0].revents & POLLIN) != 0) lastInput_ = SDL_GetPerformanceCounter();
  if ((watched[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read_ = read(queued_, &count, sizeof count);
    AwaitQueuedEvent();
  }
}

void EventWait::AwaitQueuedEvent() {
  // SDL tells its watchers of an event before it puts it in the queue: the other thread
  // may not have queued it yet, and a look at the queue now would find nothing and wait
  // again, on a counter already taken. So it is waited for, briefly (a thread held up
  // between the two steps for longer is rare, and then the next look finds the event).
  // It is usually there within microseconds: the first looks only yield the processor.
  for (int look = 0; look < kQueuedEventLooks; ++look) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;
    if (look < kQueuedEventYields) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(kQueuedEventLookMicroseconds));
    }
  }
}

}  // namespace keyfox

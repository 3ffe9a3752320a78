#pragma once
// Waiting for the window system's next event.
//
// SDL_WaitEventTimeout is not used. While a thread waits in it, an event pushed from any
// other thread makes SDL send the window a wake-up message from that thread, over a second
// connection to the X server; when closing destroys the window meanwhile, the X server
// refuses the message (BadWindow, X_SendEvent) and Xlib ends the program with status 1.
// Instead the wait watches the X connection itself, and a counter of its own that every
// event another thread queues sets: it ends as soon as either
// has something, and no message is ever sent to the X server to wake it.

#include <SDL.h>

#include <cstdint>

namespace keyfox {

class EventWait {
 public:
  // Made on the thread that waits. Where the window is on X11 its connection is watched;
  // elsewhere (Wayland) the wait looks for events every kLookWithoutConnection_ms.
  explicit EventWait(SDL_Window* window);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Returns once the X server has sent something or another thread has queued an event, after
  // `seconds` at the latest, and after LongestWatch at the latest whatever was asked:
  // what comes another way (an input method's text over D-Bus) is then taken that late.
  // SDL's queue must have been emptied just before (SDL_PollEvent until it returns 0),
  // which also sends the X server everything the program asked of it.
  void For(double seconds);

  // An input method answers a key soon after it: for kInputMethodAnswerSeconds after the
  // last input (a key event, or the X server waking the wait: a key an input method takes
  // comes as no key event) the wait looks every kLongestWatch; after that, while nobody
  // types, every kQuietWatch, so that a program waiting for a key costs next to nothing.
  static constexpr double kLongestWatch = 0.05;
  static constexpr double kQuietWatch = 0.5;
  static constexpr double kInputMethodAnswerSeconds = 1.0;
  static constexpr double LongestWatch(double secondsSinceLastInput) {
    return secondsSinceLastInput < kInputMethodAnswerSeconds ? kLongestWatch : kQuietWatch;
  }
  static constexpr double kLookWithoutConnection_ms = 2;

 private:
  static int OnEventQueued(void* self, SDL_Event* event);
  // After another thread said it queues an event: returns once the event is in SDL's
  // queue, after kQueuedEventLooks looks at the latest.
  static void AwaitQueuedEvent();
  static constexpr int kQueuedEventLooks = 100;
  static constexpr int kQueuedEventYields = 20;
  static constexpr int kQueuedEventLookMicroseconds = 200;

  int connection_ = -1;  // the X connection's file descriptor
  std::uint64_t lastInput_ = 0;  // when the last input came (SDL's performance counter)
  int queued_ = -1;      // an event counter, set when another thread queues an event
  SDL_threadID waiter_;  // the thread that waits: the one that made this
};

}  // namespace keyfox

#pragma once
// Waiting for the window system's next event.
//
// SDL_WaitEventTimeout is not used. While a thread waits in it, an event pushed from any
// other thread makes SDL send the window a wake-up message from that thread, over a second
// connection to the X server; when closing destroys the window meanwhile, the X server
// refuses the message (BadWindow, X_SendEvent) and Xlib ends the program with status 1.
// Instead the wait watches the X connection itself: it ends as soon as the server sends
// anything, and no message is ever sent to wake it.

#include <SDL.h>

namespace keyfox {

class EventWait {
 public:
  // Where the window is on X11 its connection is watched; elsewhere (Wayland) the wait
  // looks for events every kLookWithoutConnection_ms.
  explicit EventWait(SDL_Window* window);

  // Returns once the X server has sent something, after `seconds` at the latest, and
  // after kLongestWatch at the latest whatever was asked: events that come another way (a
  // signal turned into a quit event, an input method's text) are then taken that late.
  // SDL's queue must have been emptied just before (SDL_PollEvent until it returns 0),
  // which also sends the X server everything the program asked of it.
  void For(double seconds) const;

  bool WatchesConnection() const { return connection_ >= 0; }

  static constexpr double kLongestWatch = 0.05;
  static constexpr double kLookWithoutConnection_ms = 2;

 private:
  int connection_ = -1;  // the X connection's file descriptor
};

}  // namespace keyfox

// Waiting for the window system on a virtual X server of the test's own: an event that
// another thread queues ends the wait, and is in the queue when it ends.

#include "platform/sdl/event_wait.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace keyfox {
namespace {

// Xvfb on a display number it picks itself, for as long as the object lives.
class VirtualXServer {
 public:
  VirtualXServer() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    const std::string fd = std::to_string(pipeEnds[1]);
    const char* arguments[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr,
                                      const_cast<char* const*>(arguments), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c = 0;
    while (started && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeEnds[0]);
    if (!started) pid_ = -1;
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  const std::optional<std::string>& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::optional<std::string> display_;
};

// SDL's video on the given display, with a hidden window, and the environment as it was
// afterwards.
class HiddenWindow {
 public:
  explicit HiddenWindow(const std::string& display) {
    if (const char* before = std::getenv("DISPLAY")) displayBefore_ = before;
    setenv("DISPLAY", display.c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("event wait", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  }
  ~HiddenWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
    if (displayBefore_) {
      setenv("DISPLAY", displayBefore_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  SDL_Window* Window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  std::optional<std::string> displayBefore_;
};

// Takes every event SDL has; whether one was the user event.
bool FetchUserEvent() {
  bool found = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) found = found || event.type == SDL_USEREVENT;
  return found;
}

TEST(EventWaitTest, AnEventAnotherThreadQueuesIsTakenAfterTheWaitItEnds) {
  const VirtualXServer server;
  if (!server.Display()) GTEST_SKIP() << "needs Xvfb";
  const HiddenWindow video(*server.Display());
  ASSERT_NE(video.Window(), nullptr) << SDL_GetError();
  EventWait wait(video.Window());
  // What the X server says of the new window first is taken before the waits begin.
  for (int look = 0; look < 20; ++look) {
    FetchUserEvent();
    SDL_Delay(10);
  }
  // Each time the other thread's event ends the wait, and the look that follows finds it.
  // Were the wait not woken, each round would last until the longest watch is over. Were
  // it ended before the event is in the queue (SDL tells its watchers first), a second
  // wait would follow: a race, lost only now and then, so it is run many times.
  constexpr int kRounds = 40;
  int roundsWithASecondWait = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) {
    std::thread other([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      SDL_Event event{};
      event.type = SDL_USEREVENT;
      SDL_PushEvent(&event);
    });
    // As the program waits: take what is there, else wait, and look again.
    int waits = 0;
    bool taken = false;
    while (!taken && waits < 5) {
      wait.For(5.0);
      ++waits;
      taken = FetchUserEvent();
    }
    other.join();
    ASSERT_TRUE(taken) << "round " << round;
    if (waits > 1) ++roundsWithASecondWait;
  }
  EXPECT_EQ(roundsWithASecondWait, 0) << "of " << kRounds << " rounds";
  // Woken, a round lasts a few milliseconds; a quarter of the quiet watch is ample however
  // busy the machine is.
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took.count(), kRounds * EventWait::kQuietWatch / 4) << "the waits were not woken";
}

}  // namespace
}  // namespace keyfox

#pragma once
// Runs the whole program on the headless host and answers line commands about it (the
// keyfox-sim runner, and end-to-end tests). The program runs on a thread of its own, but
// strictly in turn with the caller: it runs only between a command that lets it run and
// the moment it waits for a key with nothing queued and no time left to pass.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/headless/headless_host.h"

namespace keyfox {

struct Keyfox;

class SimSession {
 public:
  // Starts the program in the current directory and lets it run to its first wait.
  SimSession();
  ~SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  // One command line; the answer without its final line end. Multi-line answers (screen,
  // tones, printout, help) end with a line ".". Commands that feed the program (type, key,
  // after, wait) may be joined with " ; ": the whole line is queued before the program
  // runs, and it gets one answer, "ok" or "ended", when the program has run through all
  // of it. A refused line answers "error ..." and changes nothing. "help" lists them all.
  std::string Command(std::string_view line);
  bool Ended() const { return ended_; }
  bool QuitRequested() const { return quit_; }

  // Direct access for tests; only while the program waits.
  Keyfox& State() { return *state_; }
  HeadlessHost& Host() { return host_; }
  std::vector<std::string> ScreenRows() const;

 private:
  void ProgramThread();
  void Starved();        // on the program thread: hand over and wait for a turn
  void LetProgramRun();  // on the caller's thread: give a turn and wait for its end

  HeadlessHost host_;
  std::unique_ptr<Keyfox> state_;
  std::thread program_;
  std::mutex mutex_;
  std::condition_variable turn_;
  bool programsTurn_ = false;
  bool shuttingDown_ = false;
  bool ended_ = false;
  bool quit_ = false;
};

}  // namespace keyfox

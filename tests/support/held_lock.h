#pragma once
// Another program holding the scores file's lock: an open file description of its own with
// an exclusive flock on it, which the program's own opening of the file does not share, as
// long as the object lives (or until Release).
//
// A program that waits for the lock in the kernel would hang the test for good; a watchdog
// lets the lock go after a minute of real time, so that such a program fails the test
// instead (the test then finds the lock gone: `LetGoByWatchdog`). A program that waits on
// the virtual clock never meets it.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace keyfox::testing {

class HeldLock {
 public:
  explicit HeldLock(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    watchdog_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      if (!released_.wait_for(lock, kWatchdogTime, [this] { return fd_ < 0; })) {
        letGoByWatchdog_ = true;
        CloseLocked();
      }
    });
  }
  ~HeldLock() {
    Release();
    watchdog_.join();
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  bool Held() const {
    const std::lock_guard lock(mutex_);
    return held_;
  }
  bool LetGoByWatchdog() const {
    const std::lock_guard lock(mutex_);
    return letGoByWatchdog_;
  }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      CloseLocked();
    }
    released_.notify_all();
  }

 private:
  static constexpr std::chrono::seconds kWatchdogTime{60};

  void CloseLocked() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
  }

  mutable std::mutex mutex_;
  std::condition_variable released_;
  int fd_ = -1;
  bool held_ = false;
  bool letGoByWatchdog_ = false;
  std::thread watchdog_;
};

}  // namespace keyfox::testing

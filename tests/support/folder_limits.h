#pragma once
// Folders that cannot take what the program writes: one that cannot be written at all, and
// a full disk. Root writes through permission bits, so for root the folder becomes a mount
// of its own (a read-only bind mount, a 1 MB tmpfs filled to the brim) in a mount namespace
// of this test process's own; the host's mounts are never touched. Threads started after
// the object is made (a new runner session) see the folder as it is made here.

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/test_folder.h"

namespace keyfox::testing {

// Whether this process may mount: root in a mount namespace of its own, made private so
// that nothing mounted here reaches the host. Made once; the test process stays in it.
inline bool OwnMountNamespace() {
  static const bool made = [] {
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return made;
}

// The folder (the current one) cannot be written while the object lives: for root a
// read-only bind mount of it, for others its permission bits. `Ready()` says whether it
// could be made so; a test skips when it could not.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (::geteuid() != 0) {
      SetPermissions(kReadOnly, kReadOnly | std::filesystem::perms::owner_exec);
      ready_ = true;
      return;
    }
    if (!OwnMountNamespace()) return;
    const char* path = folder_.c_str();
    if (::mount(path, path, nullptr, MS_BIND, nullptr) != 0) return;
    mounted_ = true;
    ready_ = ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    // The current folder is the one under the mount until it is entered again.
    std::filesystem::current_path(folder_);
  }
  ~ReadOnlyFolder() {
    if (mounted_) {
      ::umount2(folder_.c_str(), MNT_DETACH);
      std::filesystem::current_path(folder_);
    } else if (::geteuid() != 0) {
      using std::filesystem::perms;
      SetPermissions(kReadOnly | perms::owner_write, perms::owner_all);
    }
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Ready() const { return ready_; }

 private:
  static constexpr auto kReadOnly = std::filesystem::perms::owner_read;

  // Its files' bits and the folder's own.
  void SetPermissions(std::filesystem::perms files, std::filesystem::perms folder) const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.is_regular_file()) std::filesystem::permissions(entry.path(), files);
    }
    std::filesystem::permissions(folder_, folder);
  }

  std::filesystem::path folder_;
  bool mounted_ = false;
  bool ready_ = false;
};

// The folder (the current one) on a 1 MB disk of its own holding its files and one more
// that fills the disk to the last byte: nothing more can be written while the object lives.
// Root only; `Ready()` says whether it could be made.
class FullDiskFolder {
 public:
  explicit FullDiskFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (!OwnMountNamespace()) return;
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (!entry.is_regular_file()) continue;
      files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    }
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=1m") != 0) return;
    mounted_ = true;
    std::filesystem::current_path(folder_);
    for (const auto& [name, bytes] : files) {
      std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    ready_ = FillToTheBrim();
  }
  ~FullDiskFolder() {
    if (!mounted_) return;
    ::umount2(folder_.c_str(), MNT_DETACH);
    std::filesystem::current_path(folder_);
  }
  FullDiskFolder(const FullDiskFolder&) = delete;
  FullDiskFolder& operator=(const FullDiskFolder&) = delete;

  bool Ready() const { return ready_; }

 private:
  // Writes a filler a block, then a byte, at a time until the disk says it is full.
  bool FillToTheBrim() const {
    std::FILE* filler = std::fopen((folder_ / "filler").c_str(), "wb");
    if (filler == nullptr) return false;
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    while (std::fputc('f', filler) != EOF) {
    }
    const bool full = errno == ENOSPC;
    std::fclose(filler);
    return full;
  }

  std::filesystem::path folder_;
  bool mounted_ = false;
  bool ready_ = false;
};

}  // namespace keyfox::testing

#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/errors.h"

namespace keyfox {
namespace {

namespace fs = std::filesystem;

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The name as it would stand on the disk: a trailing dot (an empty extension) dropped.
std::string WithoutTrailingDot(std::string_view name) {
  std::string plain(name);
  while (!plain.empty() && plain.back() == '.') plain.pop_back();
  return plain;
}

int ErrorCodeFor(int error) {
  switch (error) {
    case ENOENT: return error_code::kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return error_code::kPermissionDenied;
    case EISDIR:
    case ENOTDIR: return error_code::kPathAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return error_code::kDiskFull;
    case ENAMETOOLONG: return error_code::kBadFileName;
    case ENOMEM: return error_code::kOutOfMemory;
    default: return error_code::kDeviceIoError;
  }
}

[[noreturn]] void Fail(int error, std::string_view what, std::string_view name) {
  const std::string detail =
      std::string(what) + " " + std::string(name) + ": " + std::strerror(error);
  throw RunTimeError(ErrorCodeFor(error), detail, error);
}

// What a name that is not a plain file stands for, in plain words.
std::string_view KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

// Opens the path with the flags (a created file gets mode 0644) and makes sure it is a
// plain file; anything else is closed again and reported as `what` the file. The open does
// not wait: a pipe with no writer would otherwise hold the program before the check.
int OpenRegularFile(const fs::path& path, int flags, std::string_view what, std::string_view name) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
  if (fd < 0) Fail(errno, "cannot open", name);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    Fail(error, what, name);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    const int code =
        S_ISDIR(info.st_mode) ? error_code::kPathAccessError : error_code::kDeviceIoError;
    throw RunTimeError(code, std::string(what) + " " + std::string(name) + ": it is " +
                                 std::string(KindOf(info.st_mode)) + ", not a file");
  }
  // Reads and writes of a plain file wait as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::string CanonicalFileName(std::string_view name) {
  std::string plain = WithoutTrailingDot(name);
  // Names are plain file names in the current directory; anything that would reach
  // another folder is not a file name the program uses.
  if (plain.empty() || plain == "." || plain == ".." || plain.find('/') != std::string::npos ||
      plain.find('\0') != std::string::npos) {
    throw RunTimeError(error_code::kBadFileName, "bad file name: " + std::string(name));
  }
  return plain;
}

bool IsNameOf(std::string_view fileName, std::string_view name) {
  return SameNameIgnoringCase(WithoutTrailingDot(fileName), WithoutTrailingDot(name));
}

std::optional<fs::path> FindFile(std::string_view name) { return FindFileIn(".", name); }

std::optional<fs::path> FindFileIn(const fs::path& folder, std::string_view name) {
  const std::string wanted = CanonicalFileName(name);
  std::error_code error;
  if (fs::exists(folder / wanted, error)) return fs::path(wanted);
  // A folder that cannot be searched hides its files: that is its own failure (permission
  // denied, ...), not a missing file.
  if (error) Fail(error.value(), "cannot look for", name);
  fs::directory_iterator entry(folder, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const fs::path candidate = entry->path().filename();
    if (IsNameOf(candidate.string(), wanted)) return candidate;
  }
  if (error) Fail(error.value(), "cannot list the folder for", name);
  return std::nullopt;
}

fs::path PathForFile(std::string_view name) {
  if (auto found = FindFile(name)) return *found;
  return fs::path(CanonicalFileName(name));
}

void DeleteFile(std::string_view name) {
  const auto path = FindFile(name);
  if (!path) throw RunTimeError(error_code::kFileNotFound, "file not found: " + std::string(name));
  if (::unlink(path->c_str()) != 0) Fail(errno, "cannot delete", name);
}

RecordFile::RecordFile(std::string_view name, FileAccess access) : name_(name) {
  if (access == FileAccess::kReadWrite) {
    fd_ = OpenRegularFile(PathForFile(name), O_RDWR | O_CREAT | O_CLOEXEC, "cannot use", name);
    return;
  }
  const auto path = FindFile(name);
  if (!path) throw RunTimeError(error_code::kFileNotFound, "file not found: " + std::string(name));
  fd_ = OpenRegularFile(*path, O_RDONLY | O_CLOEXEC, "cannot read", name);
}

void RecordFile::Lock() {
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) Fail(errno, "cannot lock", name_);
  }
}

bool RecordFile::TryLock() {
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) Fail(errno, "cannot lock", name_);
  }
  return true;
}

bool RecordFile::StillNamed() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail(errno, "cannot read", name_);
  return info.st_nlink > 0;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint64_t RecordFile::Length() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail(errno, "cannot read", name_);
  return static_cast<std::uint64_t>(info.st_size);
}

std::size_t RecordFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t got =
        ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, "cannot read", name_);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void RecordFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  const std::uint64_t oldLength = Length();
  const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  int error = 0;
  if (written < 0) {
    error = errno;
  } else if (static_cast<std::size_t>(written) != bytes.size()) {
    error = ENOSPC;
  } else if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
    error = errno;
  }
  if (error == 0) return;
  // A record that could not be written whole must not leave a torn tail behind.
  if (offset + bytes.size() > oldLength && ::ftruncate(fd_, static_cast<off_t>(oldLength)) != 0) {
    // The write failure is what gets reported; nothing more can be done about the tail.
  }
  Fail(error, "cannot write", name_);
}

ReadOnlyFile::ReadOnlyFile(const fs::path& path) : name_(path.string()) {
  fd_ = OpenRegularFile(path, O_RDONLY | O_CLOEXEC, "cannot read", name_);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadOnlyFile::Read(std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = ::read(fd_, into.data() + done, into.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, "cannot read", name_);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

namespace {
constexpr std::size_t kReadChunkBytes = 64 * 1024;
}  // namespace

TextLineReader::TextLineReader(std::string_view name) : name_(name), buffer_(kReadChunkBytes) {
  const auto path = FindFile(name);
  if (!path) throw RunTimeError(error_code::kFileNotFound, "file not found: " + std::string(name));
  fd_ = OpenRegularFile(*path, O_RDONLY | O_CLOEXEC, "cannot read", name);
}

TextLineReader::~TextLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextLineReader::Refill() {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, "cannot read", name_);
    next_ = 0;
    end_ = static_cast<std::size_t>(got);
    return got > 0;
  }
}

std::optional<std::size_t> TextLineReader::ReadLine(std::string& line, std::size_t keepAtMost,
                                                    std::size_t readAtMost) {
  line.clear();
  std::size_t length = 0;
  bool started = false;  // a line is there once any of its bytes, or its end, was read
  for (;;) {
    if (next_ == end_ && !Refill()) return started ? std::optional(length) : std::nullopt;
    const char* chunk = buffer_.data() + next_;
    const std::size_t size = end_ - next_;
    if (lineFeedEndsNothing_) {
      lineFeedEndsNothing_ = false;
      if (chunk[0] == '\n') {
        ++next_;
        continue;
      }
    }
    std::size_t piece = 0;
    while (piece < size && chunk[piece] != '\r' && chunk[piece] != '\n') ++piece;
    if (line.size() < keepAtMost) line.append(chunk, std::min(piece, keepAtMost - line.size()));
    length += piece;
    started = true;
    next_ += piece;
    if (piece < size) {
      lineFeedEndsNothing_ = chunk[piece] == '\r';
      ++next_;
      return length;
    }
    if (length > readAtMost) return length;
  }
}

}  // namespace keyfox

#pragma once
// Files in the current directory, named as on the PC: case does not matter and "NAME."
// is "NAME", so a folder copied from an old PC (KEYFOX.DOC, SCORES) works as it is.
// Every failure becomes a RunTimeError with the PC's error code (53 file not found,
// 52 bad file name, 70 permission denied, 61 disk full, ...).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keyfox {

// The program's spelling of a name, without a trailing dot ("Scores." -> "Scores").
// Throws code 52 for a name that cannot name a file in the current directory.
std::string CanonicalFileName(std::string_view name);

// The existing file in the current directory that the name means, if any.
std::optional<std::filesystem::path> FindFile(std::string_view name);
// Whether a file name on the disk is the name the program means (the same name, as above).
bool IsNameOf(std::string_view fileName, std::string_view name);
// The same in another folder: the file's name there (without the folder), if any.
std::optional<std::filesystem::path> FindFileIn(const std::filesystem::path& folder,
                                                std::string_view name);

// The existing file, or the path a new file of that name is created at.
std::filesystem::path PathForFile(std::string_view name);

// Deletes the file; code 53 when it is missing.
void DeleteFile(std::string_view name);

// How a record file is opened: for reading and writing, created empty when missing; or for
// reading only, which works in a folder that cannot be written (code 53 when missing).
enum class FileAccess { kReadWrite, kReadOnly };

// A file of fixed-size records. Closed when the object goes out of scope.
class RecordFile {
 public:
  explicit RecordFile(std::string_view name, FileAccess access = FileAccess::kReadWrite);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  std::uint64_t Length() const;
  // Reads what lies at the offset; returns how many bytes were there (fewer near the end).
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const;
  // Writes all bytes in one write and flushes them to the disk.
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // Takes the file's exclusive advisory lock (flock), waiting while another process holds
  // it; it is let go when the file is closed. Every Keyfox that changes the file's length
  // takes it first, so no two of them write or delete at once.
  void Lock();
  // Takes the lock when no other holder has it, without waiting; false when another
  // holds it.
  bool TryLock();
  // Whether the file still has a name in its folder: a file deleted since it was opened
  // (the scores erased by another Keyfox) has none, and what is written to it is lost.
  bool StillNamed() const;

 private:
  int fd_ = -1;
  std::string name_;
};

// A plain file anywhere, opened for reading only. A pipe, a device or a folder is refused
// with what it is (the open does not wait for a pipe's writer); code 53 when missing.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Fills `into` as far as the file goes; returns how many bytes were read (0 at the end).
  std::size_t Read(std::span<std::uint8_t> into);

 private:
  int fd_ = -1;
  std::string name_;
};

// A text file read a line at a time, so that a large one need not be held whole. A line
// ends at a carriage return (a line feed right after it belongs to that end) or at a lone
// line feed, so files written on DOS, on old Macs and on Linux all read as lines. Every
// other byte, NUL included, is part of its line. Code 53 when the file is missing.
class TextLineReader {
 public:
  explicit TextLineReader(std::string_view name);
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // The next line, without its end, into `line`, and its length in the file; of a longer
  // line only the first `keepAtMost` bytes are kept and the rest is read past. Nothing at
  // the end of the file. Reading stops once more than `readAtMost` bytes of the line were
  // read: a length above it means the line goes on and the reader stands inside it.
  std::optional<std::size_t> ReadLine(std::string& line, std::size_t keepAtMost = std::string::npos,
                                      std::size_t readAtMost = std::string::npos);

 private:
  bool Refill();

  int fd_ = -1;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t next_ = 0;              // the first unread byte in the buffer
  std::size_t end_ = 0;               // one past the last byte read into it
  bool lineFeedEndsNothing_ = false;  // the last line ended at a carriage return
};

}  // namespace keyfox

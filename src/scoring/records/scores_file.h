#pragma once
// The scores file "Scores.": one 72-byte record per recorded copy test, no header and no
// trailer, in the order the tests were recorded. It is the program's only history: the
// code copy analysis and the past-scores screens read it back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keyfox {

class RecordFile;

inline constexpr std::string_view kScoresFileName = "Scores.";

// The record keeps the first characters of the missed-characters list.
inline constexpr std::size_t kScoreRecordMissedSize = 8;

// A character field as the record holds it: cut or filled with blanks to its size.
std::string FixedField(std::string_view text, std::size_t size);
inline constexpr std::size_t kScoreRecordSize = 72;

// Printed above every listing of score lines; the fields of a score line sit under its titles.
inline constexpr std::string_view kScoreColumnHeader =
    " NO.    DATE       TIME     % CORRECT   WPM    SCORE    SEC./CHRT  CHRT'S MISSED";

// One recorded test. The character fields keep their bytes as stored, so a damaged record
// reads back (and is listed) as it is.
struct ScoreRecord {
  std::int16_t lesson = 0;
  std::string date = "00-00-00";  // month-day-year, 8 characters
  std::string time = "00:00";     // hours:minutes, 5 characters
  std::int16_t percentCorrect = 0;
  std::int16_t tone = 0;  // as last read from or written to TONE
  std::int16_t wpm = 0;
  std::int16_t spaceMultiplier = 0;  // as last read from or written to DELAY
  std::int32_t score = 0;
  float secondsPerCharacter = 0;
  std::string missed = "        ";  // the first 8 missed characters, blank-filled
};

using ScoreRecordBytes = std::array<std::uint8_t, kScoreRecordSize>;

// The record byte for byte: little-endian integers, an IEEE single, blank-filled character
// fields (longer texts cut), and 33 reserved zero bytes.
ScoreRecordBytes EncodeScoreRecord(const ScoreRecord& record);
// The reserved bytes are ignored.
ScoreRecord DecodeScoreRecord(std::span<const std::uint8_t, kScoreRecordSize> bytes);

// Records read at once: one read of 72 kB rather than a thousand small ones.
inline constexpr std::size_t kRecordsPerRead = 1024;

// Calls the visitor with each whole record of the block, in order; bytes after the last
// whole record are left alone.
void DecodeScoreRecords(std::span<const std::uint8_t> block,
                        const std::function<void(const ScoreRecord&)>& visit);

// The file length divided by the record size, as a real: a tail shorter than a record is a
// fraction and is never read as a record.
double ScoreRecordCount(std::uint64_t fileLength);
// Where the next record goes: right after the last whole record, so a file of whole
// records grows by one and a damaged end shorter than a record (a record written short)
// is overwritten: every record stays whole and the fragment never joins the records.
std::uint64_t AppendOffset(std::uint64_t fileLength);

// Calls the visitor with every whole record of the scores file, one at a time in file order,
// reading a block of records at once: memory stays the same whatever the file's size. The
// record count is taken when the file is opened; the file is created, empty, when it is
// missing (in a folder that cannot be written it is not, and there is nothing to visit),
// and stays open, for reading only, until the visit ends, so the visitor may wait for keys
// (a jump out of it closes the file). A file that shrinks meanwhile ends the visit at its
// new end. Failures go to the error screens as run-time errors. Returns how many bytes
// follow the last whole record (a damaged end, never read as a record); 0 for a file of
// whole records.
std::uint64_t ForEachScoreRecord(const std::function<void(const ScoreRecord&)>& visit);

// Every whole record of the scores file, in file order, all in memory at once.
std::vector<ScoreRecord> ReadScoreRecords();

// What the program does while another program holds the scores file's lock: called each
// time the lock is found held, it lets a moment pass (keeping the program alive) and
// throws to stop waiting. Without one, the wait is in the kernel until the lock is free.
using ScoresLockWait = std::function<void()>;

// The scores file opened for one append. It is locked first, so another Keyfox in the same
// folder that appends or erases waits until this record is written; then the place of the
// next record is taken from the file's length as it is now. A file that another Keyfox
// erased while this one waited is opened again (created anew), so the record never goes
// to a deleted file. A wait that throws leaves the file as it was.
class ScoresFileAppend {
 public:
  explicit ScoresFileAppend(const ScoresLockWait& wait = {});
  ~ScoresFileAppend();
  ScoresFileAppend(const ScoresFileAppend&) = delete;
  ScoresFileAppend& operator=(const ScoresFileAppend&) = delete;

  // Where the record goes: AppendOffset of the length found under the lock.
  std::uint64_t Offset() const { return offset_; }
  // Writes the record there in one write; the lock is kept until the object goes.
  void Write(const ScoreRecord& record);

 private:
  std::unique_ptr<RecordFile> file_;
  std::uint64_t offset_ = 0;
};

// Deletes the scores file under its lock, so that a record being appended by another
// Keyfox is written first. Code 53 when there is no scores file.
void EraseScoresFile(const ScoresLockWait& wait = {});

// The 75-character line of one record, as the listings print it.
std::string ScoreLine(const ScoreRecord& record);

}  // namespace keyfox

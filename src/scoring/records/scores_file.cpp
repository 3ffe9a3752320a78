/*
 * Converts copy-test records to and from the fixed 72-byte layout and moves them in and out of the
 * scores file. Reading visits whole records block by block through ForEachScoreRecord, which
 * ReadScoreRecords uses to collect them. Appending and erasing both take the file's lock first, so
 * a write and a delete by two programs never interleave. ScoreLine turns a decoded record into
 * listing text.
 */
#include "scoring/records/scores_file.h"

#include <algorithm>
#include <bit>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/number_format.h"

namespace keyfox {
namespace {

// Field offsets within a record.
constexpr std::size_t kLessonAt = 0;
// Each field starts where the last ends: lesson, date, time, four two-byte integers, the four-byte
// score and float, then the missed characters ending at byte 38; bytes 39 to 71 stay zero.
constexpr std::size_t kDateAt = 2;
constexpr std::size_t kTimeAt = 10;
constexpr std::size_t kPercentAt = 15;
constexpr std::size_t kToneAt = 17;
constexpr std::size_t kWpmAt = 19;
constexpr std::size_t kMultiplierAt = 21;
constexpr std::size_t kScoreAt = 23;
constexpr std::size_t kSecondsAt = 27;
constexpr std::size_t kMissedAt = 31;
constexpr std::size_t kDateSize = 8;
constexpr std::size_t kTimeSize = 5;

// Shorter texts are padded with blanks and longer ones cut, so a field fills exactly its bytes and
// never spills into the next.
void PutText(ScoreRecordBytes& bytes, std::size_t at, std::string_view text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    bytes[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

std::string GetText(std::span<const std::uint8_t, kScoreRecordSize> bytes, std::size_t at,
                    std::size_t size) {
  return std::string(reinterpret_cast<const char*>(bytes.data() + at), size);
}

// A missing scores file is created, empty, when it is first read. Where the folder cannot
// be written (read-only, full) it stays missing: there are simply no scores to read.
void CreateEmptyScoresFileIfAllowed() {
  try {
    const RecordFile created(kScoresFileName);
  } catch (const RunTimeError& error) {
    // Only a folder that refuses writing or is full is passed over quietly; any other failure goes
    // on to the caller.
    const int code = error.code();
    if (code != error_code::kPermissionDenied && code != error_code::kDiskFull) throw;
  }
}

void LockScoresFile(RecordFile& file, const ScoresLockWait& wait) {
  // With no wait function the lock blocks. Otherwise TryLock is polled with the wait run between
  // tries, so only a throw from the wait ends the loop early.
  if (!wait) {
    file.Lock();
    return;
  }
  while (!file.TryLock()) wait();
}

}  // namespace

std::string FixedField(std::string_view text, std::size_t size) {
  std::string field(text.substr(0, size));
  field.resize(size, ' ');
  return field;
}

ScoreRecordBytes EncodeScoreRecord(const ScoreRecord& record) {
  ScoreRecordBytes bytes{};  // the reserved tail stays zero
  PutInt16(bytes, kLessonAt, record.lesson);
  PutText(bytes, kDateAt, record.date, kDateSize);
  PutText(bytes, kTimeAt, record.time, kTimeSize);
  PutInt16(bytes, kPercentAt, record.percentCorrect);
  PutInt16(bytes, kToneAt, record.tone);
  PutInt16(bytes, kWpmAt, record.wpm);
  PutInt16(bytes, kMultiplierAt, record.spaceMultiplier);
  // The signed score and the float are stored by their bits, so a negative score or any float
  // reads back unchanged.
  PutLittleEndian(bytes, kScoreAt, static_cast<std::uint32_t>(record.score), 4);
  PutLittleEndian(bytes, kSecondsAt, std::bit_cast<std::uint32_t>(record.secondsPerCharacter), 4);
  PutText(bytes, kMissedAt, record.missed, kScoreRecordMissedSize);
  return bytes;
}

ScoreRecord DecodeScoreRecord(std::span<const std::uint8_t, kScoreRecordSize> bytes) {
  ScoreRecord record;
  record.lesson = GetInt16(bytes, kLessonAt);
  record.date = GetText(bytes, kDateAt, kDateSize);
  record.time = GetText(bytes, kTimeAt, kTimeSize);
  record.percentCorrect = GetInt16(bytes, kPercentAt);
  record.tone = GetInt16(bytes, kToneAt);
  record.wpm = GetInt16(bytes, kWpmAt);
  record.spaceMultiplier = GetInt16(bytes, kMultiplierAt);
  record.score = static_cast<std::int32_t>(GetLittleEndian(bytes, kScoreAt, 4));
  record.secondsPerCharacter = std::bit_cast<float>(GetLittleEndian(bytes, kSecondsAt, 4));
  record.missed = GetText(bytes, kMissedAt, kScoreRecordMissedSize);
  return record;
}

double ScoreRecordCount(std::uint64_t fileLength) {
  return static_cast<double>(fileLength) / static_cast<double>(kScoreRecordSize);
}

// For 150 bytes, 150 % 72 = 6, so the next record starts at 144 and writes over the 6-byte
// fragment.
std::uint64_t AppendOffset(std::uint64_t fileLength) {
  // Rounding the record count up would leave a gap of zeros after a long fragment, and
  // the fragment with its gap would read as a record.
  return fileLength - fileLength % kScoreRecordSize;
}

void DecodeScoreRecords(std::span<const std::uint8_t> block,
                        const std::function<void(const ScoreRecord&)>& visit) {
  // A block of 100 bytes yields one record; its last 28 bytes are too few for another and are
  // skipped.
  for (std::size_t at = 0; at + kScoreRecordSize <= block.size(); at += kScoreRecordSize) {
    visit(DecodeScoreRecord(block.subspan(at).first<kScoreRecordSize>()));
  }
}

std::uint64_t ForEachScoreRecord(const std::function<void(const ScoreRecord&)>& visit) {
  if (!FindFile(kScoresFileName)) {
    CreateEmptyScoresFileIfAllowed();
    return 0;
  }
  const RecordFile file(kScoresFileName, FileAccess::kReadOnly);
  // The whole records; a shorter tail is never read as one.
  const std::uint64_t length = file.Length();
  const std::uint64_t count = length / kScoreRecordSize;
  constexpr std::uint64_t kBlockRecords = kRecordsPerRead;
  // The buffer holds at most one block but no more than the file has, so an empty file allocates
  // nothing and the loop never runs. 2500 records read as 1024, 1024 and 452.
  std::vector<std::uint8_t> block(
      static_cast<std::size_t>(std::min(count, kBlockRecords) * kScoreRecordSize));
  for (std::uint64_t first = 0; first < count; first += kBlockRecords) {
    const std::uint64_t wanted = std::min(kBlockRecords, count - first);
    const auto wantedBytes = static_cast<std::size_t>(wanted * kScoreRecordSize);
    const std::size_t got =
        file.ReadAt(first * kScoreRecordSize, std::span(block.data(), wantedBytes));
    DecodeScoreRecords(std::span<const std::uint8_t>(block.data(), got), visit);
    // The file may have shrunk since its length was taken; a short read ends the visit.
    if (got < wantedBytes) break;
  }
  return length % kScoreRecordSize;
}

std::vector<ScoreRecord> ReadScoreRecords() {
  std::vector<ScoreRecord> records;
  ForEachScoreRecord([&records](const ScoreRecord& record) { records.push_back(record); });
  return records;
}

ScoresFileAppend::ScoresFileAppend(const ScoresLockWait& wait) {
  // A file deleted by another program during the lock wait is no longer under the name, so it is
  // opened again until the locked file is the named one.
  for (;;) {
    file_ = std::make_unique<RecordFile>(kScoresFileName);
    LockScoresFile(*file_, wait);
    if (file_->StillNamed()) break;
  }
  // The length is read only under the lock, so a record appended meanwhile by another program is
  // not overwritten.
  offset_ = AppendOffset(file_->Length());
}

ScoresFileAppend::~ScoresFileAppend() = default;

void ScoresFileAppend::Write(const ScoreRecord& record) {
  file_->WriteAt(offset_, EncodeScoreRecord(record));
}

void EraseScoresFile(const ScoresLockWait& wait) {
  // A missing file fails here as a run-time error; the delete happens while the file is still open
  // and locked.
  RecordFile file(kScoresFileName, FileAccess::kReadOnly);
  LockScoresFile(file, wait);
  DeleteFile(kScoresFileName);
}

// Each field has a fixed width and fixed gaps, so the lines align under kScoreColumnHeader.
std::string ScoreLine(const ScoreRecord& record) {
  std::string line;
  line += FormatNumber(record.lesson, "###");
  line += "   " + FixedField(record.date, kDateSize) + "     " +
          FixedField(record.time, kTimeSize) + "     ";
  line += FormatNumber(record.percentCorrect, "###.#");
  line += "     " + FormatNumber(record.wpm, "###") + "   ";
  line += FormatNumber(record.score, "######");
  line += "    " + FormatNumber(record.secondsPerCharacter, "##.##");
  line += "       " + FixedField(record.missed, kScoreRecordMissedSize);
  return line;
}

}  // namespace keyfox

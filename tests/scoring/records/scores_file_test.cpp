// The scores file: the 72-byte record byte for byte, where records are appended and read,
// damaged files, write failures, and the score line with its number formats.

#include "shell/top/screen_table.h"
#include "scoring/records/scores_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "scoring/file_size_limit.h"
#include "scoring/score.h"
#include "shell/base/keyfox.h"
#include "support/folder_limits.h"
#include "support/score_records.h"
#include "support/screen_text.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::FileSizeLimit;
using testing::Row;
using testing::RowText;
using testing::TestFolder;

// Lesson 5 on 7 March 1996 at 14:05: 85 percent at 20 WPM, score 57, half a second per
// character, Q and Z missed.
ScoreRecord ExampleRecord() { return testing::ScoreRecordOf({}); }

std::string Bytes(const ScoreRecordBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

using testing::RecordBytes;

ScoreRecord RecordWithScore(std::int16_t lesson, std::int32_t score) {
  ScoreRecord record = ExampleRecord();
  record.lesson = lesson;
  record.score = score;
  return record;
}

TEST(ScoreRecordBytes, ExampleRecordIsLaidOutByteForByte) {
  const std::string expected = std::string("\x05\x00", 2) + "03-07-96" + "14:05" +
                               std::string(
                                   "\x55\x00"
                                   "\x4C\x04"
                                   "\x14\x00"
                                   "\x03\x00",
                                   8) +
                               std::string("\x39\x00\x00\x00", 4) +
                               std::string("\x00\x00\x00\x3F", 4) + "QZ      " +
                               std::string(33, '\0');
  ASSERT_EQ(expected.size(), kScoreRecordSize);
  EXPECT_EQ(RecordBytes(ExampleRecord()), expected);
}

TEST(ScoreRecordBytes, SignedFieldsAreLittleEndianTwosComplement) {
  ScoreRecord record = ExampleRecord();
  record.lesson = -2;
  record.score = -70000;               // 0xFFFEEE90
  record.secondsPerCharacter = -1.5f;  // 0xBFC00000
  const std::string bytes = RecordBytes(record);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFE\xFF", 2));
  EXPECT_EQ(bytes.substr(23, 4), std::string("\x90\xEE\xFE\xFF", 4));
  EXPECT_EQ(bytes.substr(27, 4), std::string("\x00\x00\xC0\xBF", 4));
}

TEST(ScoreRecordBytes, MissedFieldKeepsTheFirstEightCharacters) {
  ScoreRecord record = ExampleRecord();
  record.missed = "ABCDEFGHIJ";
  EXPECT_EQ(RecordBytes(record).substr(31, 8), "ABCDEFGH");
  record.missed = "";
  EXPECT_EQ(RecordBytes(record).substr(31, 8), "        ");
}

TEST(ScoreRecordBytes, DecodeReadsBackWhatWasEncodedAndIgnoresTheReservedTail) {
  ScoreRecordBytes bytes = EncodeScoreRecord(ExampleRecord());
  for (std::size_t i = 39; i < kScoreRecordSize; ++i) bytes[i] = 0xAA;
  testing::ExpectRecordOf(DecodeScoreRecord(bytes), {});
}

TEST(ScoresFilePlaces, RecordCountIsTheLengthOverTheRecordSize) {
  EXPECT_DOUBLE_EQ(ScoreRecordCount(0), 0.0);
  EXPECT_DOUBLE_EQ(ScoreRecordCount(72), 1.0);
  EXPECT_DOUBLE_EQ(ScoreRecordCount(150), 150.0 / 72.0);
}

TEST(ScoresFilePlaces, AppendOffsets) {
  struct Case {
    std::uint64_t length;
    std::uint64_t offset;
  };
  const Case cases[] = {
      {0, 0},         // the first record
      {9 * 72, 648},  // the tenth
      {150, 144},     // 2.08 records: record 3, over the 6-byte tail
      {107, 72},      // a 35-byte fragment: overwritten
      {108, 72},      // half a record
      {112, 72},      // a 40-byte fragment: overwritten, not followed by zeros to a record
      {143, 72},      // all but the last byte of a record
  };
  for (const Case& c : cases) EXPECT_EQ(AppendOffset(c.length), c.offset) << c.length;
}

class ScoresFileOnDisk : public ::testing::Test {
 protected:
  void Append(const ScoreRecord& record) { ScoresFileAppend().Write(record); }
  std::string Scores() const { return folder.Read("Scores"); }

  TestFolder folder{TestFolder::Data::kNone};
};

TEST_F(ScoresFileOnDisk, FirstRecordCreatesTheFileWithExactly72Bytes) {
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Scores"));
  Append(ExampleRecord());
  EXPECT_EQ(Scores(), RecordBytes(ExampleRecord()));
}

TEST_F(ScoresFileOnDisk, TenthRecordIsWrittenAtOffset648) {
  for (std::int32_t n = 1; n <= 10; ++n) Append(RecordWithScore(5, n));
  const std::string scores = Scores();
  ASSERT_EQ(scores.size(), 720u);
  EXPECT_EQ(scores.substr(648), RecordBytes(RecordWithScore(5, 10)));
  const auto records = ReadScoreRecords();
  ASSERT_EQ(records.size(), 10u);
  for (std::size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(records[i].score, static_cast<int>(i) + 1);
}

TEST_F(ScoresFileOnDisk, EveryWholeRecordIsVisitedOnceInFileOrderAcrossReadBlocks) {
  // More records than one read takes, and a tail shorter than a record.
  std::string bytes;
  for (std::int32_t n = 1; n <= 2100; ++n)
    bytes += RecordBytes(RecordWithScore(static_cast<std::int16_t>(n % 7), n));
  folder.Write("Scores", bytes + "tail");
  std::int32_t expected = 0;
  ForEachScoreRecord([&](const ScoreRecord& record) {
    ++expected;
    ASSERT_EQ(record.score, expected);
    ASSERT_EQ(record.lesson, expected % 7);
  });
  EXPECT_EQ(expected, 2100);
  EXPECT_EQ(Scores(), bytes + "tail");  // reading changes nothing
}

TEST_F(ScoresFileOnDisk, AFileThatShrinksDuringTheVisitEndsItAtItsNewEnd) {
  std::string bytes;
  for (std::int32_t n = 1; n <= 3000; ++n) bytes += RecordBytes(RecordWithScore(5, n));
  folder.Write("Scores", bytes);
  int visited = 0;
  ForEachScoreRecord([&](const ScoreRecord&) {
    if (++visited == 10)
      std::filesystem::resize_file(folder.Path() / "Scores", 1500 * kScoreRecordSize + 30);
  });
  EXPECT_EQ(visited, 1500);
}

// A record written short leaves its first bytes at the end. The next record takes their
// place: a fragment of half a record or more is not padded into a record of its own.
TEST_F(ScoresFileOnDisk, AFragmentAtTheEndIsOverwrittenByTheNextRecord) {
  for (const std::size_t fragmentSize :
       {std::size_t{1}, std::size_t{36}, std::size_t{40}, std::size_t{71}}) {
    SCOPED_TRACE(fragmentSize);
    const std::string first = RecordBytes(RecordWithScore(3, 1));
    const std::string fragment = RecordBytes(RecordWithScore(5, 99)).substr(0, fragmentSize);
    folder.Write("Scores", first + fragment);
    Append(RecordWithScore(3, 2));
    EXPECT_EQ(Scores(), first + RecordBytes(RecordWithScore(3, 2)));
    const auto records = ReadScoreRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].score, 2);
  }
}

TEST_F(ScoresFileOnDisk, TheVisitTellsHowManyBytesFollowTheLastWholeRecord) {
  const std::string two = RecordBytes(RecordWithScore(5, 1)) + RecordBytes(RecordWithScore(5, 2));
  for (const std::size_t tail : {std::size_t{0}, std::size_t{6}, std::size_t{71}}) {
    folder.Write("Scores", two + std::string(tail, 'x'));
    int visited = 0;
    EXPECT_EQ(ForEachScoreRecord([&](const ScoreRecord&) { ++visited; }), tail);
    EXPECT_EQ(visited, 2);
  }
}

TEST_F(ScoresFileOnDisk, A150ByteFileReadsTwoRecordsAndGetsItsNextOneAtOffset144) {
  const std::string two = RecordBytes(RecordWithScore(5, 1)) + RecordBytes(RecordWithScore(5, 2));
  folder.Write("Scores", two + "tail!!");
  EXPECT_EQ(ReadScoreRecords().size(), 2u);
  Append(RecordWithScore(5, 3));
  EXPECT_EQ(Scores(), two + RecordBytes(RecordWithScore(5, 3)));
}

TEST_F(ScoresFileOnDisk, AFileNamedInCapitalsIsTheScoresFile) {
  folder.Write("SCORES", RecordBytes(RecordWithScore(7, 1)));
  Append(RecordWithScore(7, 2));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Scores"));
  EXPECT_EQ(folder.Read("SCORES").size(), 144u);
  EXPECT_EQ(ReadScoreRecords().size(), 2u);
}

TEST_F(ScoresFileOnDisk, AMissingFileReadsAsNoRecordsAndIsCreatedEmpty) {
  EXPECT_TRUE(ReadScoreRecords().empty());
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Scores"));
  EXPECT_EQ(Scores(), "");
}

TEST_F(ScoresFileOnDisk, ADamagedFileIsReadWithoutReadingPastItsEnd) {
  ScoreRecordBytes nonsense{};
  nonsense.fill(0xFF);  // lesson -1, score -1, seconds a NaN, characters 0xFF
  const std::string damaged =
      RecordBytes(ExampleRecord()) + Bytes(nonsense) + std::string(71, '\x01');
  folder.Write("Scores", damaged);
  const auto records = ReadScoreRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].lesson, -1);
  EXPECT_EQ(records[1].score, -1);
  // The line of a nonsense record is still one printable line.
  const std::string line = ScoreLine(records[1]);
  EXPECT_GE(line.size(), 75u);
}

TEST_F(ScoresFileOnDisk, AFailedAppendIsARunTimeErrorAndLeavesEarlierRecordsIntact) {
  Append(RecordWithScore(5, 1));
  const std::string before = Scores();
  {
    // Room for the first record and part of a second: a full disk in the middle of a write.
    const FileSizeLimit limit(100);
    try {
      Append(RecordWithScore(5, 2));
      ADD_FAILURE() << "the append should have failed";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), error_code::kDiskFull);
    }
  }
  EXPECT_EQ(Scores(), before);
}

TEST_F(ScoresFileOnDisk, AScoresNameThatIsAFolderIsARunTimeError) {
  std::filesystem::create_directory(folder.Path() / "Scores");
  EXPECT_THROW(ReadScoreRecords(), RunTimeError);
}

TEST_F(ScoresFileOnDisk, AFolderThatCannotBeWrittenIsStillRead) {
  folder.Write("Scores", RecordBytes(RecordWithScore(5, 1)) + RecordBytes(RecordWithScore(6, 2)));
  {
    const testing::ReadOnlyFolder readOnly(folder.Path());
    if (!readOnly.Ready()) GTEST_SKIP() << "cannot make a folder read-only here";
    const auto records = ReadScoreRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].score, 2);
    EXPECT_THROW(Append(RecordWithScore(5, 3)), RunTimeError);
  }
  std::filesystem::remove(folder.Path() / "Scores");
  const testing::ReadOnlyFolder readOnly(folder.Path());
  // Without a scores file, and no way to create one, there are simply no scores.
  EXPECT_TRUE(ReadScoreRecords().empty());
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Scores"));
}

// ---- two Keyfoxes in one folder ----

// Runs the work in a process of its own (another Keyfox in the same folder); its exit
// status is 0 when the work ended without an exception.
pid_t InAnotherProcess(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Another Keyfox shares no open file with this one (a shared one would share its lock).
    ::close_range(3, ~0U, 0);
    int status = 0;
    try {
      work();
    } catch (...) {
      status = 1;
    }
    ::_exit(status);
  }
  return child;
}

// Whether the process waits for a file lock: /proc/locks lists its request after "->".
bool WaitsForALock(pid_t process) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    const auto arrow = line.find("->");
    if (arrow == std::string::npos) continue;
    std::istringstream fields(line.substr(arrow + 2));
    std::string kind, advisory, access;
    pid_t waiting = 0;
    fields >> kind >> advisory >> access >> waiting;
    if (waiting == process) return true;
  }
  return false;
}

// Waits until the process waits for a lock (true) or has ended without waiting (false).
bool ComesToWaitForTheLock(pid_t process) {
  for (int tries = 0; tries < 20'000; ++tries) {
    if (WaitsForALock(process)) return true;
    if (::waitpid(process, nullptr, WNOHANG) == process) return false;
    ::usleep(500);
  }
  return false;
}

int ExitStatusOf(pid_t process) {
  int status = 0;
  if (::waitpid(process, &status, 0) != process || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(ScoresFileOnDisk, ARecordAppendedWhileAnotherKeyfoxHoldsItsPlaceGoesAfterItsRecord) {
  Append(RecordWithScore(5, 1));
  pid_t other = 0;
  {
    // This Keyfox has locked the file and taken its place, and is about to write.
    ScoresFileAppend held;
    other = InAnotherProcess([] { ScoresFileAppend().Write(RecordWithScore(5, 3)); });
    ASSERT_TRUE(ComesToWaitForTheLock(other)) << "the other Keyfox did not wait for the lock";
    held.Write(RecordWithScore(5, 2));
  }
  EXPECT_EQ(ExitStatusOf(other), 0);
  EXPECT_EQ(Scores(), RecordBytes(RecordWithScore(5, 1)) + RecordBytes(RecordWithScore(5, 2)) +
                          RecordBytes(RecordWithScore(5, 3)));
}

TEST_F(ScoresFileOnDisk, ARecordAppendedWhileAnotherKeyfoxErasesGoesToAFreshFile) {
  Append(RecordWithScore(5, 1));
  pid_t other = 0;
  {
    // The other Keyfox erases: the file locked, then deleted. This one has opened the old
    // file by then and waits for its lock.
    RecordFile erasing(kScoresFileName, FileAccess::kReadOnly);
    erasing.Lock();
    other = InAnotherProcess([] { ScoresFileAppend().Write(RecordWithScore(5, 2)); });
    ASSERT_TRUE(ComesToWaitForTheLock(other)) << "the appending Keyfox did not wait for the lock";
    DeleteFile(kScoresFileName);
  }
  EXPECT_EQ(ExitStatusOf(other), 0);
  EXPECT_EQ(Scores(), RecordBytes(RecordWithScore(5, 2)));
}

TEST_F(ScoresFileOnDisk, AnEraseWaitsForTheRecordBeingAppended) {
  Append(RecordWithScore(5, 1));
  pid_t other = 0;
  {
    ScoresFileAppend held;
    other = InAnotherProcess([] { EraseScoresFile(); });
    ASSERT_TRUE(ComesToWaitForTheLock(other)) << "the erase did not wait for the lock";
    held.Write(RecordWithScore(5, 2));
    EXPECT_EQ(Scores().size(), 2 * kScoreRecordSize);
  }
  EXPECT_EQ(ExitStatusOf(other), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Scores"));
}

TEST(ScoreLines, ExampleRecordRendersAs75Characters) {
  const std::string line = ScoreLine(ExampleRecord());
  EXPECT_EQ(line, "  5   03-07-96     14:05      85.0      20       57     0.50       QZ      ");
  EXPECT_EQ(line.size(), 75u);
  EXPECT_EQ(kScoreColumnHeader.size(), 80u);
}

TEST(ScoreLines, FormatScoreLinePrintsTheLineWithALineEnd) {
  HeadlessHost host;
  Keyfox k{host, KeyfoxTables()};
  k.screen.Locate(5, 1);
  FormatScoreLine(k, ExampleRecord());
  FormatScoreLine(k, RecordWithScore(12, 1234567));
  EXPECT_EQ(RowText(k.screen, 5),
            Row("  5   03-07-96     14:05      85.0      20       57     0.50       QZ      "));
  EXPECT_EQ(RowText(k.screen, 6),
            Row(" 12   03-07-96     14:05      85.0      20   %1234567     0.50       QZ      "));
  EXPECT_EQ(k.screen.CursorRow(), 7);
  EXPECT_EQ(k.screen.CursorCol(), 1);
}

TEST(ScoreLines, NonsenseRecordsStillRender) {
  ScoreRecord record = ExampleRecord();
  record.lesson = std::numeric_limits<std::int16_t>::min();
  record.score = std::numeric_limits<std::int32_t>::min();
  record.secondsPerCharacter = std::numeric_limits<float>::infinity();
  const std::string line = ScoreLine(record);
  EXPECT_EQ(line.substr(0, 7), "%-32768");
  EXPECT_NE(line.find("%-2147483648"), std::string::npos);
}

}  // namespace
}  // namespace keyfox

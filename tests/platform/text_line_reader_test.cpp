// Reading a text file a line at a time: the three line ends, every other byte kept, long
// lines cut to what the caller keeps, and line ends split across the reader's chunks.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::TestFolder;

std::vector<std::string> ReadAll(const std::string& bytes,
                                 std::size_t keepAtMost = std::string::npos) {
  TestFolder folder(TestFolder::Data::kNone);
  folder.Write("TEXT.TXT", bytes);
  TextLineReader reader("Text.txt");
  std::vector<std::string> lines;
  for (std::string line; reader.ReadLine(line, keepAtMost);) lines.push_back(line);
  return lines;
}

std::vector<std::size_t> LengthsOf(const std::string& bytes, std::size_t keepAtMost) {
  TestFolder folder(TestFolder::Data::kNone);
  folder.Write("TEXT.TXT", bytes);
  TextLineReader reader("Text.txt");
  std::vector<std::size_t> lengths;
  std::string line;
  while (const auto length = reader.ReadLine(line, keepAtMost)) lengths.push_back(*length);
  return lengths;
}

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TextLineReader, LinesEndAtCrAtCrLfAndAtALoneLf) {
  const std::vector<LinesCase> cases{
      {"empty file", "", {}},
      {"one line without an end", "abc", {"abc"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"mixed", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
      {"empty lines", "\r\n\n\r", {"", "", ""}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"NUL and high bytes",
       std::string("x\0y\xC8\xFF\x1A\r\n", 8),
       {std::string("x\0y\xC8\xFF\x1A", 6)}},
  };
  for (const LinesCase& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.name;
}

TEST(TextLineReader, ALineEndSplitAcrossChunksIsOneEnd) {
  // The reader takes the file in chunks of 64 KiB: put CR LF across the boundary.
  const std::string first(64 * 1024 - 1, 'a');
  EXPECT_EQ(ReadAll(first + "\r\nb"), (std::vector<std::string>{first, "b"}));
  const std::string longer(200 * 1024, 'c');
  EXPECT_EQ(ReadAll(longer + "\nd"), (std::vector<std::string>{longer, "d"}));
}

TEST(TextLineReader, KeepsAtMostWhatTheCallerAsksAndReadsPastTheRest) {
  const std::string longLine(100000, 'x');
  EXPECT_EQ(ReadAll("abcdef\r\n" + longLine + "\r\nend\r\n", 3),
            (std::vector<std::string>{"abc", "xxx", "end"}));
  EXPECT_EQ(ReadAll("abc\r\n", 0), (std::vector<std::string>{""}));
  // The length of each line in the file is told in full.
  EXPECT_EQ(LengthsOf("abcdef\r\n" + longLine + "\r\n\r\n", 3),
            (std::vector<std::size_t>{6, 100000, 0}));
}

// A caller that can take only so much of a line is not held up by a huge one: the reader
// stops a block past the limit, inside the line, and says so by a length above the limit.
TEST(TextLineReader, StopsInsideALineLongerThanTheCallerWillRead) {
  TestFolder folder(TestFolder::Data::kNone);
  folder.Write("TEXT.TXT", "short\r\n" + std::string(1 << 20, 'z') + "\r\nnext\r\n");
  TextLineReader reader("Text.txt");
  std::string line;
  EXPECT_EQ(reader.ReadLine(line, 3, 1000), std::optional<std::size_t>(5));
  const auto length = reader.ReadLine(line, 3, 1000);
  ASSERT_TRUE(length);
  EXPECT_GT(*length, 1000u);
  EXPECT_LE(*length, std::size_t{64} * 1024);
  EXPECT_EQ(line, "zzz");
}

TEST(TextLineReader, AMissingFileIsFileNotFound) {
  TestFolder folder(TestFolder::Data::kNone);
  try {
    TextLineReader reader("Keyfox.doc");
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), error_code::kFileNotFound);
  }
}

}  // namespace
}  // namespace keyfox

// Checks the text files delivered beside the program: they are shown on the
// 80-column text screen and printed on an 80-column printer, so every line must
// be plain printable ASCII of at most 80 characters; and the Morse code table
// file must tell the user exactly the codes the program sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_folder.h"

#ifndef KEYFOX_DATA_DIR
#error "KEYFOX_DATA_DIR must name the folder holding Keyfox.doc and the other data files"
#endif

namespace keyfox {
namespace {

using testing::ReadFileBytes;
using testing::SplitLines;

constexpr std::size_t kMaxLineLength = 80;

struct MorseCode {
  char character;
  std::string_view pattern;
};

// Every character the program sends, with its dits (".") and dahs ("_").
constexpr MorseCode kMorseCodes[] = {
    {'A', "._"},     {'B', "_..."},    {'C', "_._."},   {'D', "_.."},     {'E', "."},
    {'F', ".._."},   {'G', "__."},     {'H', "...."},   {'I', ".."},      {'J', ".___"},
    {'K', "_._"},    {'L', "._.."},    {'M', "__"},     {'N', "_."},      {'O', "___"},
    {'P', ".__."},   {'Q', "__._"},    {'R', "._."},    {'S', "..."},     {'T', "_"},
    {'U', ".._"},    {'V', "..._"},    {'W', ".__"},    {'X', "_.._"},    {'Y', "_.__"},
    {'Z', "__.."},   {'0', "_____"},   {'1', ".____"},  {'2', "..___"},   {'3', "...__"},
    {'4', "...._"},  {'5', "....."},   {'6', "_...."},  {'7', "__..."},   {'8', "___.."},
    {'9', "____."},  {'.', "._._._"},  {',', "__..__"}, {'?', "..__.."},  {'=', "_..._"},
    {'-', "_...._"}, {'(', "_.__._"},  {')', "_.__._"}, {':', "___..."},  {';', "_._._."},
    {'"', "._.._."}, {'\'', ".____."}, {'/', "_.._."},  {'$', "..._.._"},
};

std::filesystem::path DataFile(std::string_view name) {
  return std::filesystem::path(KEYFOX_DATA_DIR) / name;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

bool IsPattern(std::string_view word) {
  return !word.empty() && std::ranges::all_of(word, [](char c) { return c == '.' || c == '_'; });
}

// How a pattern sounds: "di" for a dit, "dah" for a dah, joined by hyphens; a dit
// that ends the character is a "dit" ("._." is "di-dah-dit").
std::string Spoken(std::string_view pattern) {
  std::string spoken;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (i > 0) {
      spoken += '-';
    }
    if (pattern[i] == '_') {
      spoken += "dah";
    } else {
      spoken += i + 1 == pattern.size() ? "dit" : "di";
    }
  }
  return spoken;
}

struct TableEntry {
  char character;
  std::string pattern;
};

// An entry of Keyfox.tbl is three words in a row on one line: the character, its
// pattern and the pattern spoken, as in "  K   _._      dah-di-dah". A line may hold
// several entries side by side. Returns every entry found, in file order.
std::vector<TableEntry> ParseTableEntries(const std::vector<std::string>& lines) {
  std::vector<TableEntry> entries;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = Words(line);
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
      if (words[i].size() == 1 && IsPattern(words[i + 1]) && words[i + 2] == Spoken(words[i + 1])) {
        entries.push_back({words[i][0], words[i + 1]});
      }
    }
  }
  return entries;
}

// The scripts and the package take the data folder's files as the data files.
TEST(DataFilesTest, TheDataFolderHoldsTheDataFilesAndNothingElse) {
  std::vector<std::string> held;
  for (const auto& entry : std::filesystem::directory_iterator(KEYFOX_DATA_DIR)) {
    held.push_back(entry.path().filename().string());
  }
  std::vector<std::string> expected(kDataFiles.begin(), kDataFiles.end());
  std::ranges::sort(held);
  std::ranges::sort(expected);
  EXPECT_EQ(held, expected);
}

TEST(DataFilesTest, EveryFileIsPlainAsciiOfAtMost80Columns) {
  for (std::string_view name : kDataFiles) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = DataFile(name);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const std::string text = ReadFileBytes(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last line must end with a line end";
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const std::string& line = lines[n];
      EXPECT_LE(line.size(), kMaxLineLength) << "line " << n + 1;
      for (char c : line) {
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E)
            << "line " << n + 1 << " holds the byte " << int{static_cast<unsigned char>(c)};
      }
    }
  }
}

TEST(DataFilesTest, MorseTableListsEveryCharacterWithItsCode) {
  const std::vector<std::string> lines = SplitLines(ReadFileBytes(DataFile("Keyfox.tbl")));
  std::map<char, std::vector<std::string>> listed;
  for (const TableEntry& entry : ParseTableEntries(lines)) {
    listed[entry.character].push_back(entry.pattern);
  }
  for (const MorseCode& expected : kMorseCodes) {
    SCOPED_TRACE(::testing::Message() << "character " << expected.character);
    const auto found = listed.find(expected.character);
    if (found == listed.end()) {
      ADD_FAILURE() << "not listed";
      continue;
    }
    for (const std::string& pattern : found->second) {
      EXPECT_EQ(pattern, expected.pattern);
    }
  }
  // Nothing but the sent characters may look like an entry.
  for (const auto& [character, patterns] : listed) {
    EXPECT_TRUE(std::ranges::any_of(
        kMorseCodes, [&](const MorseCode& code) { return code.character == character; }))
        << "the table lists " << character << ", which Keyfox does not send";
  }
}

TEST(DataFilesTest, TableParserReadsSideBySideEntries) {
  const std::vector<TableEntry> entries =
      ParseTableEntries({"    E   .        dit                      R   ._.      di-dah-dit",
                         "    .   ._._._   di-dah-di-dah-di-dah     period",
                         "    K      _._                   go ahead, over to you"});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].character, 'E');
  EXPECT_EQ(entries[0].pattern, ".");
  EXPECT_EQ(entries[1].character, 'R');
  EXPECT_EQ(entries[1].pattern, "._.");
  EXPECT_EQ(entries[2].character, '.');
  EXPECT_EQ(entries[2].pattern, "._._._");
}

}  // namespace
}  // namespace keyfox

// Checks the text files delivered beside the program: they are shown on the
// 80-column text screen and printed on an 80-column printer, so every line must
// be plain printable ASCII of at most 80 characters; and the Morse code table
// file must tell the user exactly the codes the program sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "morse/state/morse_table.h"
#include "support/test_folder.h"
#include "training/special_signals.h"

#ifndef KEYFOX_DATA_DIR
#error "KEYFOX_DATA_DIR must name the folder holding Keyfox.doc and the other data files"
#endif

namespace keyfox {
namespace {

using testing::ReadFileBytes;
using testing::SplitLines;

constexpr std::size_t kMaxLineLength = 80;

// The code of each character as the program sends it.
MorseTable SentCodes() {
  MorseTable table;
  BuildMorseTable(table);
  return table;
}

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
  std::string name;                   // one character, or the letters of a special signal
  std::vector<std::string> patterns;  // one per character of the name
  std::string spoken;                 // the word after the patterns ("dah-di-dah"), if any
};

bool IsSignalName(std::string_view word) {
  return word.size() > 1 && std::ranges::all_of(word, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A code spoken: "di", "dit" and "dah" joined by hyphens.
bool IsSpoken(std::string_view word) {
  std::istringstream parts{std::string(word)};
  std::string part;
  bool any = false;
  while (std::getline(parts, part, '-')) {
    if (part != "di" && part != "dit" && part != "dah") return false;
    any = true;
  }
  return any && !word.ends_with('-');
}

bool IsDescription(std::string_view word) {
  return word.size() > 1 && std::ranges::all_of(word, [](char c) {
           return std::isalpha(static_cast<unsigned char>(c)) || c == ',' || c == ':';
         });
}

// An entry of Keyfox.tbl is a character followed by its pattern, as in "  K   _._      dah-
// di-dah", or a special signal followed by the pattern of each of its letters, as in
// "  SOS    ...  ___  ...". A line may hold several entries side by side. Returns every
// entry found, in file order.
std::vector<TableEntry> ParseTableEntries(const std::vector<std::string>& lines) {
  std::vector<TableEntry> entries;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = Words(line);
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string& name = words[i];
      if (name.size() != 1 && !IsSignalName(name)) continue;
      const std::size_t end = i + 1 + name.size();
      if (end > words.size() ||
          !std::all_of(words.begin() + i + 1, words.begin() + end, IsPattern)) {
        continue;
      }
      // What follows is how it sounds or what it means (the list of characters without a
      // code, "^  _  `", is no entry).
      if (end == words.size() || (!IsSpoken(words[end]) && !IsDescription(words[end]))) continue;
      TableEntry entry{name, {words.begin() + i + 1, words.begin() + end}, ""};
      if (end < words.size() && IsSpoken(words[end])) entry.spoken = words[end];
      entries.push_back(std::move(entry));
      i = end - 1;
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

// The table file teaches the codes: each entry, the special signals included, must be
// the code the program sends, and each character the program sends must be listed.
TEST(DataFilesTest, MorseTableFileTeachesTheCodesTheProgramSends) {
  const MorseTable sent = SentCodes();
  const std::vector<TableEntry> entries =
      ParseTableEntries(SplitLines(ReadFileBytes(DataFile("Keyfox.tbl"))));
  std::set<std::string> listed;
  for (const TableEntry& entry : entries) {
    SCOPED_TRACE(::testing::Message() << "entry " << entry.name);
    listed.insert(entry.name);
    std::string whole;
    for (std::size_t n = 0; n < entry.name.size(); ++n) {
      const auto code = static_cast<unsigned char>(entry.name[n]);
      ASSERT_TRUE(HasMorseEntry(code));
      EXPECT_EQ(entry.patterns[n], sent[code]) << "the code of " << entry.name[n];
      whole += entry.patterns[n];
    }
    if (!entry.spoken.empty()) {
      EXPECT_EQ(entry.spoken, Spoken(whole));
    }
  }
  // Each character sent is listed once its own (the small letters go as the capitals).
  for (int code = 0; code < kMorseTableSize; ++code) {
    if (sent[code].empty() || (code >= 'a' && code <= 'z')) continue;
    EXPECT_TRUE(listed.contains(std::string(1, static_cast<char>(code))))
        << static_cast<char>(code) << " is sent but not listed";
  }
  for (std::string_view signal : kSpecialSignals.signals) {
    EXPECT_TRUE(listed.contains(std::string(signal))) << signal << " is trained but not listed";
  }
}

// The guide's text from the line that starts with `from` up to the line that starts with
// `to` (or to the end), its lines joined by single blanks.
std::string GuidePart(std::string_view from, std::string_view to) {
  const std::vector<std::string> lines = SplitLines(ReadFileBytes(DataFile("Keyfox.doc")));
  std::string part;
  bool inside = false;
  for (const std::string& line : lines) {
    if (inside && !to.empty() && line.starts_with(to)) break;
    if (line.starts_with(from)) inside = true;
    if (!inside) continue;
    for (const std::string& word : Words(line)) part += word + ' ';
  }
  return part;
}

// How many lines the guide says a listing shows before it stops for a key.
std::vector<int> StatedLinesPerPage(const std::string& text) {
  static const std::regex kStop(R"(stops for a key after every (\d+) lines)");
  std::vector<int> counts;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kStop);
       it != std::sregex_iterator(); ++it) {
    counts.push_back(std::stoi((*it)[1]));
  }
  return counts;
}

// The analysis lists in rows 5 to 24 and the past scores in rows 3 to 24, one line fewer
// than the rows each (the Analysis and PastScores tests hold the program to it).
TEST(DataFilesTest, TheGuideTellsAfterHowManyLinesTheListingsStop) {
  EXPECT_EQ(StatedLinesPerPage(GuidePart("9. THE SCORE", "10. ")), std::vector<int>{19});
  EXPECT_EQ(StatedLinesPerPage(GuidePart("10. PAST SCORES", "11. ")), std::vector<int>{21});
}

// F12 is on only where the screen's key set lists it: the selection menus and the exercise
// screens, and what is shown from them.
TEST(DataFilesTest, TheGuideTellsWhereF12Works) {
  const std::string f12 = GuidePart("F12  MAIN SCREEN", "Speed, tone");
  for (std::string_view where : {"lesson, practice and word test menus", "all exercise screens",
                                 "Morse code table shown from one"}) {
    EXPECT_NE(f12.find(where), std::string::npos) << "works " << where;
  }
  EXPECT_EQ(f12.find("every screen"), std::string::npos);
  for (std::string_view where :
       {"main menu", "file viewer", "logo", "past scores", "erase question", "quit screen"}) {
    EXPECT_NE(f12.find(where), std::string::npos) << "does nothing " << where;
  }
}

TEST(DataFilesTest, TableParserReadsCharactersAndSignals) {
  const std::vector<TableEntry> entries =
      ParseTableEntries({"    E   .        dit                      R   ._.      di-dah-dit",
                         "    .   ._._._   di-dah-di-dah-di-dah     period",
                         "    SOS    ...  ___  ...         distress call",
                         "    $   ..._.._  di-di-di-dah-di-di-dah   dollar sign",
                         "    K      _._                   go ahead, over to you",
                         "    !  #  %  &  *  +  <  >  @  [  \\  ]  ^  _  `  {  |  }  ~",
                         "a \"_\" is a dah, A is no code"});
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0].name, "E");
  EXPECT_EQ(entries[0].patterns, std::vector<std::string>{"."});
  EXPECT_EQ(entries[0].spoken, "dit");
  EXPECT_EQ(entries[1].name, "R");
  EXPECT_EQ(entries[1].spoken, "di-dah-dit");
  EXPECT_EQ(entries[2].name, ".");
  EXPECT_EQ(entries[2].patterns, std::vector<std::string>{"._._._"});
  EXPECT_EQ(entries[3].name, "SOS");
  EXPECT_EQ(entries[3].patterns, (std::vector<std::string>{"...", "___", "..."}));
  EXPECT_EQ(entries[3].spoken, "");
  EXPECT_EQ(entries[4].name, "$");
  EXPECT_EQ(entries[4].spoken, "di-di-di-dah-di-di-dah");
  EXPECT_EQ(entries[5].name, "K");
  EXPECT_EQ(entries[5].patterns, std::vector<std::string>{"_._"});
}

}  // namespace
}  // namespace keyfox

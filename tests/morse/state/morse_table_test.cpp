// The Morse code table and the start of the engine: the table holds exactly the codes
// of the punctuation, digit and letter lists, the unsendable list names exactly the
// printable characters without a code, and InitMorseEngine seeds, builds and loads.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/top/screen_table.h"
#include "morse/morse_engine.h"
#include "morse/state/morse_table.h"
#include "morse/state/random.h"
#include "platform/headless/headless_host.h"
#include "shell/base/keyfox.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

// Every entry the table must hold; every code not listed must be empty.
const std::map<char, std::string> kExpectedCodes{
    {'.', "._._._"},  {',', "__..__"}, {'?', "..__.."},  {'=', "_..._"},  {'-', "_...._"},
    {'(', "_.__._"},  {')', "_.__._"}, {':', "___..."},  {';', "_._._."}, {'"', "._.._."},
    {'\'', ".____."}, {'/', "_.._."},  {'$', "..._.._"}, {'0', "_____"},  {'1', ".____"},
    {'2', "..___"},   {'3', "...__"},  {'4', "...._"},   {'5', "....."},  {'6', "_...."},
    {'7', "__..."},   {'8', "___.."},  {'9', "____."},   {'A', "._"},     {'B', "_..."},
    {'C', "_._."},    {'D', "_.."},    {'E', "."},       {'F', ".._."},   {'G', "__."},
    {'H', "...."},    {'I', ".."},     {'J', ".___"},    {'K', "_._"},    {'L', "._.."},
    {'M', "__"},      {'N', "_."},     {'O', "___"},     {'P', ".__."},   {'Q', "__._"},
    {'R', "._."},     {'S', "..."},    {'T', "_"},       {'U', ".._"},    {'V', "..._"},
    {'W', ".__"},     {'X', "_.._"},   {'Y', "_.__"},    {'Z', "__.."},
};

// Fills a default-constructed table, giving the reference every other test compares against, the
// engine's own table included.
MorseTable BuiltTable() {
  MorseTable table;
  BuildMorseTable(table);
  return table;
}

TEST(MorseTable, HoldsExactlyTheListedCodesAndSmallLettersAsTheirCapitals) {
  const MorseTable table = BuiltTable();
  ASSERT_EQ(table.size(), 127u);  // index 126 is the last entry; 127 has none
  // The expected code starts empty, takes the listed code if there is one, and for small letters
  // the capital's code.
  for (int code = 0; code < kMorseTableSize; ++code) {
    std::string expected;
    const char character = static_cast<char>(code);
    if (const auto it = kExpectedCodes.find(character); it != kExpectedCodes.end())
      expected = it->second;
    // For example, 'q' is 113 − 97 + 65 = 81, which is 'Q' and so "__._". at() throws if a capital
    // were missing from the list.
    if (code >= 'a' && code <= 'z')
      expected = kExpectedCodes.at(static_cast<char>(code - 'a' + 'A'));
    EXPECT_EQ(table[static_cast<std::size_t>(code)], expected) << "code " << code;
  }
}

TEST(MorseTable, EdgeEntries) {
  const MorseTable table = BuiltTable();
  EXPECT_EQ(table['('], "_.__._");
  EXPECT_EQ(table[')'], table['(']);
  EXPECT_EQ(table['a'], "._");
  EXPECT_EQ(table['z'], "__..");
  // '_' is among these, so the underscore itself has no code.
  for (const char c : std::string("!#%&*+<>@[\\]^_`{|}~ "))
    EXPECT_EQ(table[static_cast<std::size_t>(c)], "") << c;
  EXPECT_EQ(table[126], "");
  // Index 126 counts as an entry even though its code is empty; 127 and above do not.
  EXPECT_FALSE(HasMorseEntry(127));
  EXPECT_FALSE(HasMorseEntry(200));
  EXPECT_TRUE(HasMorseEntry(126));
}

TEST(MorseTable, RebuildingClearsWhatWasThereBefore) {
  MorseTable table;
  // A stray entry before building shows that BuildMorseTable resets every slot instead of only
  // writing the listed ones.
  table['!'] = "...";
  BuildMorseTable(table);
  EXPECT_EQ(table['!'], "");
  EXPECT_EQ(table['S'], "...");
}

// The list itself is checked against the table when the program is compiled.
TEST(MorseTable, OnlyListedCharactersAreUnsendable) {
  for (const char c : std::string_view("!#%&*+<>@")) EXPECT_TRUE(IsUnsendable(c)) << c;
  for (const char c : std::string_view("\"$'(),-./09:;=?AZ")) EXPECT_FALSE(IsUnsendable(c)) << c;
  EXPECT_FALSE(IsUnsendable(' '));
  EXPECT_FALSE(IsUnsendable('['));  // beyond "Z": not refused by send mode
  // Code 0 is not in the list either.
  EXPECT_FALSE(IsUnsendable(0));
}

// ---- InitMorseEngine ----

std::vector<float> Draws(Random& random, int count) {
  // Draws the next count fractions in order, so two generators are compared by their first five
  // values.
  std::vector<float> draws;
  for (int i = 0; i < count; ++i) draws.push_back(random.NextFraction());
  return draws;
}

std::vector<float> DrawsSeeded(std::uint32_t seed) {
  Random random;
  random.Seed(seed);
  return Draws(random, 5);
}

// Sets the headless clock, initialises the engine and draws from k.random, so the seed that
// InitMorseEngine chose shows only through the sequence it produces.
std::vector<float> DrawsAfterInitAt(double secondsSinceMidnight) {
  HeadlessHost host;
  host.SetTimeOfDay(secondsSinceMidnight);
  Keyfox k{host, KeyfoxTables()};
  InitMorseEngine(k);
  return Draws(k.random, 5);
}

class InitMorseEngineTest : public ::testing::Test {
 protected:
  // Each test runs in a folder made with Data::kNone; the test writes the files InitMorseEngine
  // loads there and reads back what it saved.
  testing::TestFolder folder{testing::TestFolder::Data::kNone};
};

TEST_F(InitMorseEngineTest, SeedsWithMinutesAndSecondsAsOneDecimalNumber) {
  // 14:07:35 seeds with minutes × 100 + seconds, 7 × 100 + 35 = 735, and the hour is dropped;
  // 23:59:59 likewise gives 5959.
  EXPECT_EQ(DrawsAfterInitAt(14 * 3600 + 7 * 60 + 35), DrawsSeeded(735));
  EXPECT_EQ(DrawsAfterInitAt(14 * 3600 + 7 * 60 + 35.9),
            DrawsSeeded(735));  // the fraction is dropped
  EXPECT_EQ(DrawsAfterInitAt(23 * 3600 + 59 * 60 + 59), DrawsSeeded(5959));
  EXPECT_EQ(DrawsAfterInitAt(0), DrawsSeeded(0));
  // Neighbouring seeds must draw differently, or the equalities above would prove nothing.
  EXPECT_NE(DrawsSeeded(735), DrawsSeeded(736));
}

TEST_F(InitMorseEngineTest, SameMinutesAndSecondsInOtherHoursDrawAlike) {
  EXPECT_EQ(DrawsAfterInitAt(9 * 3600 + 7 * 60 + 35), DrawsAfterInitAt(14 * 3600 + 7 * 60 + 35));
  EXPECT_NE(DrawsAfterInitAt(14 * 3600 + 7 * 60 + 35), DrawsAfterInitAt(14 * 3600 + 7 * 60 + 36));
}

TEST_F(InitMorseEngineTest, BuildsTheTableAndLoadsTheSettings) {
  // The bytes 0x0A, 0x00 read back as speed 10, low byte first.
  folder.Write("WPM", std::string("\x0A\x00", 2));
  HeadlessHost host;
  Keyfox k{host, KeyfoxTables()};
  k.morseTable['!'] = "._";
  InitMorseEngine(k);
  EXPECT_EQ(k.morseTable, BuiltTable());
  EXPECT_EQ(k.settings.speed, 10);
  // No TONE or DELAY file was written, so 1100 and 3 are the values used when those files are
  // absent.
  EXPECT_EQ(k.settings.tone, 1100);
  EXPECT_EQ(k.settings.spaceMultiplier, 3);
  // After init, DELAY holds the multiplier 3 as two bytes, low byte first.
  EXPECT_EQ(folder.Read("DELAY"), std::string("\x03\x00", 2));
}

}  // namespace
}  // namespace keyfox

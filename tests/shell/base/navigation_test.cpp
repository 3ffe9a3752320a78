// The check that the main menu's choices fit its layout: the screen table is held to it at
// compile time, so a choice that would run into the help lines stops the build.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "shell/base/navigation.h"
#include "shell/top/screen_table.h"

namespace keyfox {
namespace {

// The layout the cases share unless they bring their own: choices follow row 7, the prompt stands
// at row 15, column 24, and the help lines begin at row 21.
constexpr MainMenuLayout kLayout{
    .rowBeforeFirstChoice = 7, .promptRow = 15, .promptColumn = 24, .helpRow = 21};

// Only the choice number and its text are filled in; the cases vary nothing else, so the remaining
// fields stay at kNone and null pointers.
constexpr ScreenEntry Choice(int number, std::string_view text) {
  return ScreenEntry{nav::kNone, number, text, nullptr, nullptr, nullptr};
}

TEST(MainMenuLayoutCheck, TheProgramsMenuFits) {
  // The program's own screen table and main menu layout are put through the same check as the
  // made-up cases.
  EXPECT_TRUE(MainMenuFits(KeyfoxTables().screens, KeyfoxTables().mainMenu));
}

TEST(MainMenuLayoutCheck, RefusesChoicesThatDoNotFit) {
  struct Case {
    std::string_view name;
    std::array<ScreenEntry, 3> screens;
    MainMenuLayout layout;
    bool fits;
  };
  // With kLayout, choice 9 lands on row 7 + 9 = 16, well above help row 21, so it fits; moving the
  // help row up to 16 makes the same three choices fail. The 22-letter text runs into the prompt
  // at column 24, while "SEVENTEEN LETTER" still ends before it. A repeated number fails, and so
  // does a two-digit number, even with row 0 leaving room below.
  const Case cases[] = {
      {"three choices", {Choice(1, "A"), Choice(2, "B"), Choice(8, "QUIT")}, kLayout, true},
      {"a ninth choice on row 16",
       {Choice(1, "A"), Choice(8, "QUIT"), Choice(9, "NEW")},
       kLayout,
       true},
      {"a choice on the first help row",
       {Choice(1, "A"), Choice(8, "QUIT"), Choice(9, "NEW")},
       MainMenuLayout{7, 15, 24, 16},
       false},
      {"the prompt on the help rows",
       {Choice(1, "A"), Choice(2, "B"), Choice(3, "C")},
       MainMenuLayout{7, 21, 24, 21},
       false},
      {"a text running into the prompt",
       {Choice(1, "A"), Choice(2, "B"), Choice(8, "A CHOICE MUCH TOO LONG")},
       kLayout,
       false},
      {"a text just before the prompt",
       {Choice(1, "A"), Choice(2, "B"), Choice(8, "SEVENTEEN LETTER")},
       kLayout,
       true},
      {"a prompt past column 80",
       {Choice(1, "A"), Choice(2, "B"), Choice(8, "QUIT")},
       MainMenuLayout{7, 15, 61, 21},
       false},
      {"one choice twice", {Choice(1, "A"), Choice(2, "B"), Choice(2, "C")}, kLayout, false},
      {"a choice of two digits",
       {Choice(1, "A"), Choice(2, "B"), Choice(10, "C")},
       MainMenuLayout{0, 15, 24, 21},
       false},
  };
  // The case name goes into the failure message, so a wrong verdict points at its case.
  for (const Case& c : cases) EXPECT_EQ(MainMenuFits(c.screens, c.layout), c.fits) << c.name;
}

}  // namespace
}  // namespace keyfox

// The shell's screens end to end: the program runs on the headless host and the tests
// look at what stands on the screen between commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "app/sim_session.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"
#include "shell/top/main_menu.h"
#include "training/practice.h"
#include "support/screen_text.h"
#include "support/program_test.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::MainMenuRows;
using testing::Row;
using testing::RowAt;
using testing::RowText;
using testing::TestFolder;

// Everything these tests use (sim, Run, Rows, At, State, ToMainMenu, Restart, folder) comes from
// ProgramTest.
class ShellScreens : public testing::ProgramTest {};

TEST_F(ShellScreens, TitleScreenShowsCreditsAndPromptInGraphicsMode) {
  // Before any key the program is on the title screen. Rows 1 to 21 are blank, rows 22 and 23
  // carry credits, and row 24 carries the prompt at column 26.
  EXPECT_EQ(sim->Command("mode"), "graphics");
  const auto rows = Rows();
  EXPECT_EQ(rows[23], RowAt(26, "PRESS ANY KEY FOR MAIN SCREEN"));
  EXPECT_NE(rows[21], Row(""));
  EXPECT_NE(rows[22], Row(""));
  for (int row = 0; row < 21; ++row) EXPECT_EQ(rows[static_cast<std::size_t>(row)], Row("")) << row;
}

TEST_F(ShellScreens, AnyKeyShowsTheMainMenuExactly) {
  ToMainMenu();
  EXPECT_EQ(sim->Command("mode"), "text");
  // Text mode, the main menu's golden rows, and every one of the 80 × 25 cells grey (7) on blue
  // (1).
  EXPECT_EQ(Rows(), MainMenuRows());
  const Screen& screen = sim->State().screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      ASSERT_EQ(screen.At(row, col).Foreground(), 7) << row << "," << col;
      ASSERT_EQ(screen.At(row, col).Background(), 1) << row << "," << col;
    }
  }
  // The cursor waits right after the prompt on row 15.
  const std::size_t promptEnd = MainMenuRows()[14].find_last_not_of(' ') + 1;
  EXPECT_EQ(sim->Command("cursor"), "15 " + std::to_string(promptEnd + 1) + " visible 1 8");
  EXPECT_EQ(sim->Command("palette"), "1 1 2 3 4 5 20 7 56 57 58 59 60 61 62 63");
  EXPECT_EQ(NavStateName(sim->State()), "MAIN");
}

TEST_F(ShellScreens, KeysOutsideTheMenuAndUnboundFunctionKeysAreDropped) {
  ToMainMenu();
  const auto before = Rows();
  const std::string cursor = sim->Command("cursor");
  // Each command still answers "ok", yet neither the rows nor the cursor change. The tone log
  // stays "." and the keyboard buffer ends up empty, so nothing dropped is kept back for a later
  // reader.
  for (const char* command : {"type 0", "type 6", "type 9", "type a", "type  ", "key Enter",
                              "key Esc", "key Up", "key F1", "key F4", "key F5", "key F6", "key F7",
                              "key F8", "key F9", "key F10", "key F12", "key #200"}) {
    EXPECT_EQ(sim->Command(command), "ok") << command;
    EXPECT_EQ(Rows(), before) << command;
    EXPECT_EQ(sim->Command("cursor"), cursor) << command;
  }
  EXPECT_EQ(sim->Command("tones"), ".");
  EXPECT_TRUE(sim->State().keyboard.empty());
}

TEST_F(ShellScreens, F12LeavesAScreenForAFreshlyResetMainMenu) {
  ToMainMenu();
  Keyfox& k = sim->State();
  // Stand in for an exercise screen where F12 is live, with its state left dirty.
  k.navState = nav::kSelectPractice;
  EnableKeysForState(k);
  k.settings.display = true;
  k.test.right = 4;
  k.test.missed = "QZ";
  k.test.startPromptShown = true;
  k.screen.Cls();
  EXPECT_EQ(sim->Command("key F12"), "ok");
  // F12 repaints the menu, clears every field dirtied above, and leaves F12 switched off on the
  // main menu.
  EXPECT_EQ(Rows(), MainMenuRows());
  EXPECT_EQ(k.navState, nav::kMain);
  EXPECT_FALSE(k.settings.display);
  EXPECT_EQ(k.test.right, 0);
  EXPECT_EQ(k.test.missed, "");
  EXPECT_FALSE(k.test.startPromptShown);
  EXPECT_FALSE(k.traps.IsEnabled(FunctionKey::kF12));
}

TEST_F(ShellScreens, QuitShowsTheClosingFileAndEndsAfterAKey) {
  // The closing file reads as the other text files do, whichever line ends it was saved
  // with.
  struct Case {
    const char* name;
    std::string bytes;
  };
  // CR, LF, CR LF and a mix of all three must each give the same three lines.
  const Case cases[] = {
      {"CR", "LINE ONE\rLINE TWO\rLINE THREE"},
      {"LF", "LINE ONE\nLINE TWO\nLINE THREE\n"},
      {"CR LF", "LINE ONE\r\nLINE TWO\r\nLINE THREE\r\n"},
      {"mixed", "LINE ONE\rLINE TWO\nLINE THREE\r\n"},
  };
  for (const Case& c : cases) {
    // Each case starts the program again, with a setup step that writes its bytes as Keyfox.asp.
    Restart([&] { folder.Write("Keyfox.asp", c.bytes); });
    ToMainMenu();
    // Past the quit screen to the closing screen.
    EXPECT_EQ(sim->Command("type 8 ; type q"), "ok") << c.name;
    std::vector<std::string> expected(25, Row(""));
    expected[0] = Row("LINE ONE");
    expected[1] = Row("LINE TWO");
    expected[2] = Row("LINE THREE");
    // The cursor's column 24 follows from the 10 spaces and 13 letters of this line.
    expected[4] = Row("          Press any key");
    EXPECT_EQ(Rows(), expected) << c.name;
    EXPECT_EQ(sim->State().screen.At(1, 1).Foreground(), 15) << c.name;
    EXPECT_EQ(sim->State().screen.At(1, 1).Background(), 1) << c.name;
    EXPECT_EQ(sim->Command("cursor"), "5 24 visible 1 8") << c.name;
    // The key ends the program and blanks the screen, and any later key still answers "ended".
    EXPECT_EQ(sim->Command("type q"), "ended") << c.name;
    EXPECT_EQ(Rows(), std::vector<std::string>(25, Row(""))) << c.name;
    EXPECT_EQ(sim->Command("type q"), "ended") << c.name;
  }
}

TEST_F(ShellScreens, MissingClosingFileShowsTheMissingFilesScreenAndEnds) {
  // With the closing file gone, the closing step shows the missing-files screen instead.
  std::filesystem::remove("Keyfox.asp");
  ToMainMenu();
  // Past the quit screen to the closing screen.
  EXPECT_EQ(sim->Command("type 8 ; type q"), "ok");
  const auto rows = Rows();
  EXPECT_EQ(rows[9], Row("All files for Keyfox must be in the same directory and that directory"));
  EXPECT_EQ(rows[10],
            Row("must be in path or you must move to that directory before running Keyfox."));
  EXPECT_EQ(rows[11], Row(""));
  EXPECT_EQ(rows[12], Row("Please make the necessary corrections and re-run Keyfox."));
  EXPECT_EQ(rows[14], Row("Thank You for trying Keyfox,"));
  EXPECT_NE(rows[15], Row(""));
  EXPECT_EQ(rows[17], Row("                       Press any key to exit"));
  // 23 spaces and 21 letters end the prompt at column 44, so the cursor waits at 45.
  EXPECT_EQ(sim->Command("cursor"), "18 45 visible 1 8");
  const Cell corner = sim->State().screen.At(25, 80);
  // The screen is blue (1) on cyan (3) down to the last cell. After the program ends, row 10 is
  // blank but keeps the cyan background.
  EXPECT_EQ(corner.Background(), 3);
  EXPECT_EQ(corner.Foreground(), 1);
  EXPECT_EQ(sim->Command("key Enter"), "ended");
  EXPECT_EQ(sim->State().screen.At(10, 1).ch, ' ');
  EXPECT_EQ(sim->State().screen.At(10, 1).Background(), 3);
}

TEST_F(ShellScreens, GeneralErrorScreenThenAFreshStart) {
  // A closing file that cannot be read is neither missing nor a printer problem.
  std::filesystem::remove("Keyfox.asp");
  // A folder named Keyfox.asp exists under the file's name but cannot be read as a file.
  std::filesystem::create_directory("Keyfox.asp");
  ToMainMenu();
  // Past the quit screen to the closing screen.
  EXPECT_EQ(sim->Command("type 8 ; type q"), "ok");
  const auto rows = Rows();
  EXPECT_EQ(rows[0], Row(testing::kGeneralErrorTitle));
  EXPECT_EQ(rows[1], Row("Make sure that you have the latest version of Keyfox."));
  EXPECT_EQ(rows[3],
            Row("An error has occurred that shows that something in your system setup is not"));
  EXPECT_EQ(rows[6], Row(testing::kGeneralErrorOccuredRow));
  EXPECT_EQ(rows[8], Row("Please mail that information to:"));
  EXPECT_EQ(rows[13], Row("and I will do my best to correct the problem"));
  EXPECT_EQ(rows[15], Row("Press any key to continue."));
  // The error screen is on black. A key goes back to the title screen in graphics mode, and from
  // there to an unchanged main menu.
  EXPECT_EQ(sim->State().screen.At(1, 1).Background(), 0);
  EXPECT_EQ(sim->Command("type x"), "ok");
  EXPECT_EQ(sim->Command("mode"), "graphics");
  EXPECT_EQ(Rows()[23], RowAt(26, "PRESS ANY KEY FOR MAIN SCREEN"));
  ToMainMenu();
  EXPECT_EQ(Rows(), MainMenuRows());
}

TEST_F(ShellScreens, RunLogoScreenShowsTheTitleAgainThenAResetMenu) {
  ToMainMenu();
  // Choice 4 shows the title screen again, and a key from there gives the main menu as it was at
  // first.
  EXPECT_EQ(sim->Command("type 4"), "ok");
  EXPECT_EQ(sim->Command("mode"), "graphics");
  EXPECT_EQ(Rows()[23], RowAt(26, "PRESS ANY KEY FOR MAIN SCREEN"));
  ToMainMenu();
  EXPECT_EQ(Rows(), MainMenuRows());
}

// F1, F2 and F3 lead to screens of the default colours in text mode (the analysis, the
// past scores, the erase question), whatever colours or mode the screen they were pressed
// on had.
struct ScreenKeyCase {
  std::string name;
  // Each is a Run command, starting from the title screen.
  std::vector<std::string> toScreen;  // commands after the title screen
  std::string key;
  std::string expectedRow1;  // the first row of the screen the key leads to
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const ScreenKeyCase& c) { return out << c.name; }

class KeysLeadingToScreens : public testing::ProgramTest,
                             public ::testing::WithParamInterface<ScreenKeyCase> {};

// Lesson 1, one character at a time, one group answered.
const std::vector<std::string> kLessonAnswered = {"type x",  "type 1",    "type 1",
                                                  "type 01", "key Enter", "type e"};
// A row with the text centred by the program's own CenterColumn.
std::string Centred(std::string_view text) {
  return RowAt(CenterColumn(static_cast<int>(text.size())), text);
}
const std::string kAnalysisTitle = Centred("********** CODE COPY ANALYSIS **********");
const std::string kPastScoresTitle =
    Centred("************************ PAST TEST SCORES ***********************");
// The erase question's first row is blank.
const std::string kEraseScreenRow1 = Row("");

// Returns a copy of the commands with the extra ones added at the end, so the shared lesson steps
// stay unchanged.
std::vector<std::string> Then(std::vector<std::string> commands,
                              std::initializer_list<std::string> more) {
  commands.insert(commands.end(), more);
  return commands;
}

TEST_P(KeysLeadingToScreens, ShowTheirScreenInTheDefaultColoursAndTextMode) {
  const ScreenKeyCase& c = GetParam();
  // The case's commands are replayed one by one before its key is pressed.
  for (const std::string& command : c.toScreen) Run(command);
  Run("key " + c.key);
  EXPECT_EQ(sim->Command("mode"), "text");
  EXPECT_EQ(At(1), c.expectedRow1);
  const Screen& screen = State().screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      ASSERT_EQ(screen.At(row, col).Foreground(), 7) << row << "," << col;
      ASSERT_EQ(screen.At(row, col).Background(), 1) << row << "," << col;
    }
  }
  // Besides text mode and grey on blue in every cell, the palette must be back at the main menu's
  // values.
  EXPECT_EQ(sim->Command("palette"), "1 1 2 3 4 5 20 7 56 57 58 59 60 61 62 63");
}

// Each instance takes its case's name, so a failing one can be told apart.
INSTANTIATE_TEST_SUITE_P(
    ScreenByKey, KeysLeadingToScreens,
    ::testing::Values(
        ScreenKeyCase{"F1InTheLesson", kLessonAnswered, "F1", kAnalysisTitle},
        ScreenKeyCase{"F1InTheTableViewerOfALesson", Then(kLessonAnswered, {"key F11"}), "F1",
                      kAnalysisTitle},
        ScreenKeyCase{"F2OnTheMainMenu", {"type x"}, "F2", kPastScoresTitle},
        ScreenKeyCase{"F2InTheTableViewer", {"type x", "key F11"}, "F2", kPastScoresTitle},
        ScreenKeyCase{"F2OnTheQuitScreen", {"type x", "type 8"}, "F2", kPastScoresTitle},
        ScreenKeyCase{"F2OnTheLogo", {"type x", "type 4"}, "F2", kPastScoresTitle},
        ScreenKeyCase{"F3OnTheMainMenu", {"type x"}, "F3", kEraseScreenRow1},
        ScreenKeyCase{"F3InTheTableViewer", {"type x", "key F11"}, "F3", kEraseScreenRow1},
        ScreenKeyCase{"F3OnTheQuitScreen", {"type x", "type 8"}, "F3", kEraseScreenRow1},
        ScreenKeyCase{"F3OnTheLogo", {"type x", "type 4"}, "F3", kEraseScreenRow1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace keyfox

// The settings prompts on a lesson screen: what each accepts, rejects and restarts on,
// what stands on the screen, what goes into the settings files, and how the prompts
// hold F9 and F10 and return to exactly where the exercise was.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "morse/prompts.h"
#include "morse_fixture.h"
#include "support/bytes.h"
#include "support/program_test.h"
#include "platform/errors.h"
#include "shell/base/jumps.h"
#include "shell/top/main_menu.h"

namespace keyfox {
namespace {

using testing::Overlay;
using testing::Row;
using testing::RowAt;

using testing::SettingRecord;

// The panel as LoadSettings and ShowSettingsPanel leave it with the defaults.
const std::string kPanelRow8 = RowAt(53, "SPACE MULTIPLIER  3 ");
// The speed stands on row 10 and the tone on row 12; the tests compare whole rows, so the blank
// after each value is part of what the closed panel must show.
const std::string kPanelRow10 = RowAt(66, "WPM  20 ");
const std::string kPanelRow12 = RowAt(65, "TONE  1100 ");

// Every test starts where the fixture leaves it, with the cursor at row 13, column 4, so
// ExpectCursorAt(13, 4) after a prompt checks that the prompt handed the cursor back to the
// exercise.
class Prompts : public testing::MorseFixture {
 protected:
  // Presses a function key, then the keys named in `typed` ("4 Enter 7 Enter").
  void Open(std::string_view functionKey, std::string_view typed, double delaySeconds = 0) {
    // The function key and each typed key get the same delay; tests that nest prompts queue the
    // later keys with larger delays.
    Press(functionKey, delaySeconds);
    Type(typed, delaySeconds);
  }
  // Row and column are compared separately, so a failure names the one that is off.
  void ExpectCursorAt(int row, int col) {
    EXPECT_EQ(k.screen.CursorRow(), row);
    EXPECT_EQ(k.screen.CursorCol(), col);
  }
};

// One parameter set for an entry prompt: the keys typed after its function key, the value it must
// settle on, and the text its row must show.
struct EntryCase {
  std::string typed;
  int value;
  std::string row;  // the prompt's row once it has closed
};

// Lets a failing parameterized case print as the keys it typed.
std::ostream& operator<<(std::ostream& out, const EntryCase& c) {
  return out << '"' << c.typed << '"';
}

// ---- F9: speed ----

class SpeedPrompt : public Prompts, public ::testing::WithParamInterface<EntryCase> {};

// WaitForAnswer returns once the queue is empty and the exercise waits again, so the prompt has
// closed: the value, the WPM file, row 10 and the cursor are checked, and F10 must be on again
// after being held while the prompt was open.
TEST_P(SpeedPrompt, AcceptsFiveToFiftyAndAsksAgainOtherwise) {
  const EntryCase& c = GetParam();
  Open("F9", c.typed);
  WaitForAnswer();
  EXPECT_EQ(k.settings.speed, c.value);
  EXPECT_EQ(folder.Read("WPM"), SettingRecord(c.value));
  EXPECT_EQ(ScreenRow(10), c.row);
  ExpectCursorAt(13, 4);
  EXPECT_TRUE(k.traps.IsOn(FunctionKey::kF10));
}

// Two digits end the entry without Enter. In "5 5 6 Enter", 55 is rejected after its two digits,
// then 6 overwrites only the first digit, so the row shows 65 while the speed is 6. In "5 1 2 2",
// 51 is rejected and 22 is then accepted on its second digit.
INSTANTIATE_TEST_SUITE_P(
    Entries, SpeedPrompt,
    ::testing::Values(
        // "WPM" stays at columns 66 to 68 and the digits typed at 73 and 74.
        EntryCase{"7 Enter", 7, RowAt(66, "WPM    7")}, EntryCase{"0 5", 5, RowAt(66, "WPM    05")},
        EntryCase{"5 0", 50, RowAt(66, "WPM    50")},
        // Rejected values ask again; digits of the try before stay until overwritten.
        EntryCase{"4 Enter 7 Enter", 7, RowAt(66, "WPM    7")},
        EntryCase{"5 1 2 2", 22, RowAt(66, "WPM    22")},
        EntryCase{"5 5 6 Enter", 6, RowAt(66, "WPM    65")},
        EntryCase{"Enter 9 Enter", 9, RowAt(66, "WPM    9")},
        // Any other key starts over.
        EntryCase{"1 x 1 2", 12, RowAt(66, "WPM    12")},
        EntryCase{"3 Esc 8 Enter", 8, RowAt(66, "WPM    8")},
        EntryCase{"Backspace 3 0", 30, RowAt(66, "WPM    30")},
        EntryCase{"4 Up 4 0", 40, RowAt(66, "WPM    40")}));

// While the prompt waits, the speed reads 0, the cursor sits at column 73 where the digits go, and
// F10 is enabled but not on, so a press of it is kept for later.
TEST_F(Prompts, SpeedPromptWhileOpen) {
  Open("F9", "");
  WaitForAnswer([&] {
    EXPECT_EQ(ScreenRow(10), RowAt(60, "ENTER WPM    "));
    EXPECT_EQ(k.settings.speed, 0);
    ExpectCursorAt(10, 73);
    EXPECT_TRUE(k.screen.CursorVisible());
    EXPECT_EQ(k.screen.Shape().start, 6);
    EXPECT_EQ(k.screen.Shape().stop, 8);
    EXPECT_TRUE(k.traps.IsEnabled(FunctionKey::kF10));
    EXPECT_FALSE(k.traps.IsOn(FunctionKey::kF10));  // held
  });
}

// After a rejected 4 the digit stays on the row and the cursor goes back to column 73; the WPM
// file still holds the default 20.
TEST_F(Prompts, SpeedPromptAskingAgain) {
  Open("F9", "4 Enter");
  WaitForAnswer([&] {
    EXPECT_EQ(ScreenRow(10), RowAt(60, "ENTER WPM    4"));
    ExpectCursorAt(10, 73);
    EXPECT_EQ(k.settings.speed, 0);
    EXPECT_EQ(folder.Read("WPM"), SettingRecord(20));  // nothing written before a value is accepted
  });
}

// The parameterized case shows that 50 is accepted and written to the WPM file, yet loading again
// gives 20 and leaves 20 in the file, so a stored 50 does not survive LoadSettings.
TEST_F(Prompts, FiftyWpmIsUsedUntilTheNextLoad) {
  Open("F9", "5 0");
  WaitForAnswer();
  EXPECT_EQ(k.settings.speed, 50);
  LoadSettings(k);
  EXPECT_EQ(k.settings.speed, 20);
  EXPECT_EQ(folder.Read("WPM"), SettingRecord(20));
}

// ---- F10: tone ----

class TonePrompt : public Prompts, public ::testing::WithParamInterface<EntryCase> {};

// The tone prompt sets both the tone and the stored tone and writes the TONE file; F9, held while
// it was open, must be on again.
TEST_P(TonePrompt, AcceptsFourHundredToFiveThousandAndIgnoresOtherKeys) {
  const EntryCase& c = GetParam();
  Open("F10", c.typed);
  WaitForAnswer();
  EXPECT_EQ(k.settings.tone, c.value);
  EXPECT_EQ(k.settings.storedTone, c.value);
  EXPECT_EQ(folder.Read("TONE"), SettingRecord(c.value));
  EXPECT_EQ(ScreenRow(12), c.row);
  ExpectCursorAt(13, 4);
  EXPECT_TRUE(k.traps.IsOn(FunctionKey::kF9));
}

// Unlike the speed prompt, other keys are ignored here: "1 x 2 0 0" gives 1200, and four digits
// end the entry. In "9 9 9 9 4 0 0 Enter", 9999 is rejected, then 400 overwrites the first three
// digits, so the row shows 4009 while the tone is 400.
INSTANTIATE_TEST_SUITE_P(
    Entries, TonePrompt,
    ::testing::Values(
        // "TONE" stays at columns 65 to 68 and the digits from column 71.
        EntryCase{"1 x 2 0 0", 1200, RowAt(65, "TONE  1200")},
        EntryCase{"8 0 0 Enter", 800, RowAt(65, "TONE  800")},
        EntryCase{"5 0 0 0", 5000, RowAt(65, "TONE  5000")},
        EntryCase{"Esc 1 Backspace 0 Up 0 0", 1000, RowAt(65, "TONE  1000")},
        // Out of range: asked again, the digits shown before are overwritten one by one.
        EntryCase{"9 9 9 9 4 0 0 Enter", 400, RowAt(65, "TONE  4009")},
        EntryCase{"5 0 0 1 6 0 0 Enter", 600, RowAt(65, "TONE  6001")},
        EntryCase{"3 9 9 Enter 4 0 1 Enter", 401, RowAt(65, "TONE  401")},
        EntryCase{"Enter 7 0 0 Enter", 700, RowAt(65, "TONE  700")}));

// The ignored x leaves no mark: the row shows only the 1, and the cursor is at column 72, just
// after it.
TEST_F(Prompts, TonePromptWhileOpen) {
  Open("F10", "1 x");
  WaitForAnswer([&] {
    EXPECT_EQ(ScreenRow(12), RowAt(59, "ENTER TONE  1"));
    EXPECT_EQ(k.settings.tone, 0);
    ExpectCursorAt(12, 72);
    EXPECT_FALSE(k.traps.IsOn(FunctionKey::kF9));
  });
}

// Like the speed, an accepted 400 lasts only until the settings are loaded again, which gives back
// 1100.
TEST_F(Prompts, FourHundredHzIsUsedUntilTheNextLoad) {
  Open("F10", "4 0 0 Enter");
  WaitForAnswer();
  EXPECT_EQ(k.settings.tone, 400);
  LoadSettings(k);
  EXPECT_EQ(k.settings.tone, 1100);
}

// ---- F4: space multiplier ----

class MultiplierPrompt : public Prompts, public ::testing::WithParamInterface<EntryCase> {};

// There is no second try. Whatever closes the prompt sets the multiplier, its stored copy and the
// DELAY file together, and clears the flag that lets scoring use the value from before the prompt.
TEST_P(MultiplierPrompt, AcceptsOneToFiftyAndMakesAnythingElseThree) {
  const EntryCase& c = GetParam();
  Open("F4", c.typed);
  WaitForAnswer();
  EXPECT_EQ(k.settings.spaceMultiplier, c.value);
  EXPECT_EQ(k.settings.storedSpaceMultiplier, c.value);
  EXPECT_FALSE(k.settings.multiplierBeforePrompt.open);
  EXPECT_EQ(SpaceMultiplierForScore(k.settings), c.value);
  EXPECT_EQ(folder.Read("DELAY"), SettingRecord(c.value));
  EXPECT_EQ(ScreenRow(8), c.row);
  ExpectCursorAt(13, 4);
  EXPECT_TRUE(k.traps.IsOn(FunctionKey::kF9));
  EXPECT_TRUE(k.traps.IsOn(FunctionKey::kF10));
}

// Builds the closed row 8 for a given multiplier in the same form as kPanelRow8 takes for the
// default 3.
std::string PanelRow8(int value) {
  return RowAt(53, "SPACE MULTIPLIER  " + std::to_string(value) + " ");
}

// Two digits end the entry, and Enter ends it early. Anything outside 1 to 50 becomes 3, so "9 9",
// "5 1", "0 Enter" and a bare "Enter" all give 3.
INSTANTIATE_TEST_SUITE_P(
    Entries, MultiplierPrompt,
    ::testing::Values(EntryCase{"1 2", 12, PanelRow8(12)},  // two digits end the entry
                      EntryCase{"7 Enter", 7, PanelRow8(7)}, EntryCase{"0 1", 1, PanelRow8(1)},
                      EntryCase{"5 0", 50, PanelRow8(50)},
                      // No second try: out of range is the normal spacing.
                      EntryCase{"Enter", 3, PanelRow8(3)}, EntryCase{"0 Enter", 3, PanelRow8(3)},
                      EntryCase{"9 9", 3, PanelRow8(3)}, EntryCase{"5 1", 3, PanelRow8(3)},
                      // Other keys start over.
                      EntryCase{"x 7 Enter", 7, PanelRow8(7)},
                      EntryCase{"4 Esc 1 5", 15, PanelRow8(15)}));

// While the prompt waits, the multiplier reads 0, but the open flag makes SpaceMultiplierForScore
// return 3, the value held before the prompt; both F9 and F10 are held.
TEST_F(Prompts, MultiplierPromptWhileOpenScoresWithTheValueBeforeIt) {
  Open("F4", "4");
  WaitForAnswer([&] {
    EXPECT_EQ(ScreenRow(8), RowAt(52, "ENTER (1 TO 50)   4"));
    ExpectCursorAt(8, 71);
    EXPECT_EQ(k.settings.spaceMultiplier, 0);
    EXPECT_TRUE(k.settings.multiplierBeforePrompt.open);
    EXPECT_EQ(SpaceMultiplierForScore(k.settings), 3);
    EXPECT_FALSE(k.traps.IsOn(FunctionKey::kF9));
    EXPECT_FALSE(k.traps.IsOn(FunctionKey::kF10));
  });
}

// F12 leaves the prompt through a Jump. The multiplier is left at 0, the open flag is cleared, and
// the DELAY file keeps 3 because no value was accepted.
TEST_F(Prompts, AMultiplierPromptAbandonedByF12LeavesZeroAndNoOpenPrompt) {
  Open("F4", "4");
  Press("F12", 0.1);
  EXPECT_THROW(WaitForKey(k), Jump);
  EXPECT_EQ(k.settings.spaceMultiplier, 0);
  EXPECT_FALSE(k.settings.multiplierBeforePrompt.open);
  EXPECT_EQ(folder.Read("DELAY"), SettingRecord(3));
}

// A directory put where the DELAY file belongs makes the write fail with a RunTimeError, and the
// open flag must already be cleared when it does.
TEST_F(Prompts, ASettingsFileThatCannotBeWrittenIsARunTimeError) {
  std::filesystem::remove(folder.Path() / "DELAY");
  std::filesystem::create_directory(folder.Path() / "DELAY");
  Open("F4", "5 Enter");
  EXPECT_THROW(WaitForKey(k), RunTimeError);
  EXPECT_FALSE(k.settings.multiplierBeforePrompt.open);
}

// ---- F8: characters at a time ----

class GroupSizePrompt : public Prompts, public ::testing::WithParamInterface<EntryCase> {};

// Row 10 carries the group-size line from column 3, with the speed panel still at column 66 on the
// same row.
std::string GroupSizeRow10(std::string_view text) {
  return Overlay(RowAt(3, text), 66, "WPM  20 ");
}

// The question takes rows 12 and 13 of the work area; once it closes, those rows and rows 11 and
// 14 must be blank again left of the panel.
TEST_P(GroupSizePrompt, AcceptsOneToThirtyAndAsksAgainOtherwise) {
  const EntryCase& c = GetParam();
  Open("F8", c.typed);
  WaitForAnswer();
  EXPECT_EQ(k.settings.charactersAtATime, c.value);
  EXPECT_EQ(ScreenRow(10), c.row);
  // The work area is blank again; the panel right of it stands.
  EXPECT_EQ(ScreenRow(11), Row(""));
  EXPECT_EQ(ScreenRow(12), kPanelRow12);
  EXPECT_EQ(ScreenRow(13), Row(""));
  EXPECT_EQ(ScreenRow(14), Row(""));
  ExpectCursorAt(13, 4);
  EXPECT_TRUE(k.traps.IsOn(FunctionKey::kF9));
  EXPECT_TRUE(k.traps.IsOn(FunctionKey::kF10));
}

// Two digits end the entry. In "3 1 7 Enter", 31 is rejected on its second digit and 7 is then
// accepted. In "1 x 9 Enter", the x starts the entry over. A count of 1 is shown as "CHARACTER".
INSTANTIATE_TEST_SUITE_P(
    Entries, GroupSizePrompt,
    ::testing::Values(EntryCase{"5 Enter", 5, GroupSizeRow10(" 5  CHARACTERS AT A TIME")},
                      EntryCase{"1 Enter", 1, GroupSizeRow10(" 1  CHARACTER AT A TIME")},
                      EntryCase{"3 0", 30, GroupSizeRow10(" 30  CHARACTERS AT A TIME")},
                      EntryCase{"3 1 7 Enter", 7, GroupSizeRow10(" 7  CHARACTERS AT A TIME")},
                      EntryCase{"0 Enter 2 Enter", 2, GroupSizeRow10(" 2  CHARACTERS AT A TIME")},
                      EntryCase{"Enter 4 Enter", 4, GroupSizeRow10(" 4  CHARACTERS AT A TIME")},
                      EntryCase{"1 x 9 Enter", 9, GroupSizeRow10(" 9  CHARACTERS AT A TIME")}));

// Starting from 5 shows that the count reads 0 while the prompt is open. The question spans rows
// 12 and 13, left of the panel, and the cursor waits at column 30, just after "? ".
TEST_F(Prompts, GroupSizePromptWhileOpen) {
  k.settings.charactersAtATime = 5;
  Open("F8", "3 1");  // rejected: the question is asked again on a blanked work area
  WaitForAnswer([&] {
    EXPECT_EQ(ScreenRow(12), Overlay(RowAt(4, "HOW MANY CHARACTERS DO"), 65, "TONE  1100 "));
    EXPECT_EQ(ScreenRow(13), RowAt(4, "YOU WANT SENT AT A TIME ? "));
    ExpectCursorAt(13, 30);
    EXPECT_EQ(k.settings.charactersAtATime, 0);
    EXPECT_FALSE(k.traps.IsOn(FunctionKey::kF9));
    EXPECT_FALSE(k.traps.IsOn(FunctionKey::kF10));
  });
}

// Called directly rather than through F8; here too two digits end the entry without Enter.
TEST_F(Prompts, GroupSizePromptAtTheStartOfATest) {
  Type("1 2");
  PromptGroupSize(k);
  EXPECT_EQ(k.settings.charactersAtATime, 12);
  EXPECT_EQ(ScreenRow(10), GroupSizeRow10(" 12  CHARACTERS AT A TIME"));
  ExpectCursorAt(13, 4);
}

// ---- F5: display ----

TEST_F(Prompts, DisplayTogglesOnAndOffAndShowsTheFlag) {
  // Row 5 is blank until F5 is first pressed. The fixture set the display off, so the first press
  // turns it on.
  EXPECT_EQ(ScreenRow(5), Row(""));
  Press("F5");
  WaitForAnswer();
  EXPECT_TRUE(k.settings.display);
  EXPECT_EQ(ScreenRow(5), RowAt(65, "DISPLAY ON"));
  ExpectCursorAt(13, 4);
  Press("F5");
  WaitForAnswer();
  EXPECT_FALSE(k.settings.display);
  EXPECT_EQ(ScreenRow(5), RowAt(65, "DISPLAY OFF"));
  Press("F5");
  WaitForAnswer();
  EXPECT_EQ(ScreenRow(5), RowAt(65, "DISPLAY ON"));
}

// Each pass turns the display off, blanks row 5 and moves the cursor to row 15, so no pass depends
// on the one before; the cursor must come back to where it was put.
TEST_F(Prompts, DisplayActsOnlyWithTheCursorAtColumnFortyOrLeftOfIt) {
  struct Case {
    int col;
    bool acts;
  };
  for (const Case c : {Case{1, true}, Case{40, true}, Case{41, false}, Case{74, false}}) {
    k.settings.display = false;
    k.screen.Locate(5, 1);
    k.screen.Print(std::string(80, ' '));
    k.screen.Locate(15, c.col);
    Press("F5");
    WaitForAnswer();
    EXPECT_EQ(k.settings.display, c.acts) << c.col;
    EXPECT_EQ(ScreenRow(5), c.acts ? RowAt(65, "DISPLAY ON") : Row("")) << c.col;
    ExpectCursorAt(15, c.col);
  }
}

// ---- holds and nesting ----

TEST_F(Prompts, F10PressedDuringTheSpeedPromptOpensTheToneAfterItCloses) {
  // F10 pressed between the two speed digits is held. "2" and "5" finish 25, and only then does
  // the tone prompt open and take "8 0 0 Enter".
  Open("F9", "2");
  Press("F10", 0.1);
  Type("5", 0.2);
  Type("8 0 0 Enter", 0.3);
  WaitForAnswer();
  EXPECT_EQ(k.settings.speed, 25);
  EXPECT_EQ(k.settings.tone, 800);
  EXPECT_EQ(ScreenRow(10), RowAt(66, "WPM    25"));
  EXPECT_EQ(ScreenRow(12), RowAt(65, "TONE  800"));
  ExpectCursorAt(13, 4);
  EXPECT_TRUE(k.traps.IsOn(FunctionKey::kF9));
  EXPECT_TRUE(k.traps.IsOn(FunctionKey::kF10));
}

TEST_F(Prompts, F9PressedDuringTheTonePromptOpensTheSpeedAfterItCloses) {
  Open("F10", "1");
  Press("F9", 0.1);
  Type("2 0 0", 0.2);
  Type("3 5", 0.3);
  WaitForAnswer();
  EXPECT_EQ(k.settings.tone, 1200);
  EXPECT_EQ(k.settings.speed, 35);
}

// The multiplier prompt holds both keys. F9 was pressed first, so the speed prompt opens before
// the tone prompt.
TEST_F(Prompts, TheMultiplierAndGroupSizePromptsHoldBothF9AndF10) {
  Open("F4", "1");
  Press("F9", 0.1);
  Press("F10", 0.2);
  Type("2", 0.3);
  Type("3 0", 0.4);          // the speed prompt, which F9 asked for first
  Type("6 0 0 Enter", 0.5);  // then the tone prompt
  WaitForAnswer();
  EXPECT_EQ(k.settings.spaceMultiplier, 12);
  EXPECT_EQ(k.settings.speed, 30);
  EXPECT_EQ(k.settings.tone, 600);

  Open("F8", "1", 1.0);
  Press("F10", 1.1);
  Type("5", 1.2);
  Type("9 0 0 Enter", 1.3);
  WaitForAnswer();
  EXPECT_EQ(k.settings.charactersAtATime, 15);
  EXPECT_EQ(k.settings.tone, 900);
}

// A second F9 does not interrupt its own prompt. The first closes with 15 and writes it, then a
// fresh prompt opens with the speed back at 0 and an empty field.
TEST_F(Prompts, ASecondPressOfTheOpenPromptsKeyOpensItAgainAfterwards) {
  Open("F9", "1");
  Press("F9", 0.1);
  Type("5", 0.2);
  WaitForAnswer([&] {
    // The first prompt has closed with 15; the second one is open.
    EXPECT_EQ(folder.Read("WPM"), SettingRecord(15));
    EXPECT_EQ(k.settings.speed, 0);
    EXPECT_EQ(ScreenRow(10), RowAt(60, "ENTER WPM    "));
  });
}

// F4 is not held by the speed prompt: it opens at once, and when it closes the speed prompt goes
// on, so the queued 5 becomes the second speed digit.
TEST_F(Prompts, F4DuringTheSpeedPromptReturnsToItAndBothReturnToTheExercise) {
  Open("F9", "1");
  Press("F4", 0.1);
  Type("7 Enter", 0.2);
  Type("5", 0.3);  // the second digit of the speed lands after the first
  WaitForAnswer();
  EXPECT_EQ(k.settings.spaceMultiplier, 7);
  EXPECT_EQ(k.settings.speed, 15);
  EXPECT_EQ(ScreenRow(8), PanelRow8(7));
  EXPECT_EQ(ScreenRow(10), RowAt(66, "WPM    15"));
  ExpectCursorAt(13, 4);
}

// F5 pressed inside a prompt neither toggles the display nor disturbs the digits of the speed.
TEST_F(Prompts, F5DuringASettingsPromptChangesNothing) {
  Open("F9", "1");
  Press("F5", 0.1);
  Type("5", 0.2);
  WaitForAnswer();
  EXPECT_FALSE(k.settings.display);
  EXPECT_EQ(ScreenRow(5), Row(""));
  EXPECT_EQ(k.settings.speed, 15);
  ExpectCursorAt(13, 4);
}

// On the main menu the prompts are not enabled, so WaitKey hands F9 back as a plain key; the speed
// and the panel keep their defaults.
TEST_F(Prompts, PromptsAreLiveOnlyWhereTheScreenEnablesThem) {
  k.navState = nav::kMain;
  EnableKeysForState(k);
  Open("F9", "3 0");
  EXPECT_EQ(WaitKey(k), KeyOf(FunctionKey::kF9));  // F9 came through as an ordinary key
  EXPECT_EQ(k.settings.speed, 20);
  EXPECT_EQ(ScreenRow(10), kPanelRow10);
  EXPECT_EQ(ScreenRow(8), kPanelRow8);
}

// ---- F8 over what waits in the work area ----

// F8 takes the work area for its question; when it closes, what the interrupted screen
// showed there stands again, but for the line with the new number of characters.
struct WorkAreaCase {
  std::string name;
  // Each string is a command for ProgramTest::Run, such as "type 05" or "key F8".
  std::vector<std::string> toSituation;      // commands after the title screen
  std::vector<std::string> afterwards;       // the interrupted activity going on
  std::function<void(const Keyfox&)> check;  // that it went on with what F8 covered
};

std::ostream& operator<<(std::ostream& out, const WorkAreaCase& c) { return out << c.name; }

class GroupSizeKey : public testing::ProgramTest,
                     public ::testing::WithParamInterface<WorkAreaCase> {};

// Lesson 1 with five characters at a time, waiting at the start prompt.
const std::vector<std::string> kLessonStartPrompt = {"type x", "type 1", "type 1", "type 05"};

// Takes the list by value and appends to the copy, so the shared kLessonStartPrompt stays as it
// is.
std::vector<std::string> Then(std::vector<std::string> commands,
                              std::initializer_list<std::string> more) {
  commands.insert(commands.end(), more);
  return commands;
}

// Rows and cursor are recorded before F8. Then "type 05" closes the question on two digits, and
// only the group-size line on row 10 may differ, after which the interrupted activity must go on.
TEST_P(GroupSizeKey, PutsBackTheWorkAreaItCovered) {
  const WorkAreaCase& c = GetParam();
  for (const std::string& command : c.toSituation) Run(command);
  const std::vector<std::string> before = Rows();
  const std::string cursorBefore = Cursor();
  Run("key F8");
  // Only the first 30 columns are compared, the width of the work area the question uses.
  EXPECT_EQ(At(13).substr(0, 30), RowAt(4, "YOU WANT SENT AT A TIME ? ").substr(0, 30));
  Run("type 05");
  // Rows() is zero-based, so before[9] is row 10; the first 30 columns of the new group-size line
  // are laid over what row 10 showed before.
  EXPECT_EQ(At(10), Overlay(before[9], 1, RowAt(3, " 5  CHARACTERS AT A TIME").substr(0, 30)));
  for (int row = 11; row <= 14; ++row) EXPECT_EQ(At(row), before[row - 1]) << "row " << row;
  EXPECT_EQ(Cursor(), cursorBefore);
  for (const std::string& command : c.afterwards) Run(command);
  c.check(State());
}

INSTANTIATE_TEST_SUITE_P(
    Situations, GroupSizeKey,
    ::testing::Values(WorkAreaCase{"AtTheStartPrompt",
                                   kLessonStartPrompt,
                                   {"key Enter"},
                                   [](const Keyfox& k) { EXPECT_EQ(k.test.group.size(), 5u); }},
                      WorkAreaCase{"InAPracticeEntry",
                                   {"type x", "type 2", "type 2", "type abc"},
                                   {"key Enter"},
                                   [](const Keyfox& k) { EXPECT_EQ(k.test.characterSet, "ABC"); }},
                      WorkAreaCase{"InTheSpeedPrompt",
                                   Then(kLessonStartPrompt, {"key Enter", "key F9"}),
                                   {"type 15"},
                                   [](const Keyfox& k) { EXPECT_EQ(k.settings.speed, 15); }},
                      WorkAreaCase{"InTheTonePrompt",
                                   Then(kLessonStartPrompt, {"key Enter", "key F10"}),
                                   {"type 800", "key Enter"},
                                   [](const Keyfox& k) { EXPECT_EQ(k.settings.tone, 800); }},
                      WorkAreaCase{"InAnAnswer",
                                   Then(kLessonStartPrompt, {"key Enter", "type ##"}),
                                   {},
                                   [](const Keyfox& k) {
                                     // The two characters typed before F8 must still stand in the
                                     // answer and on row 13 after the question closes.
                                     EXPECT_EQ(testing::RowText(k.screen, 13), RowAt(4, "##"));
                                     EXPECT_EQ(k.test.answer, "##");
                                   }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace keyfox

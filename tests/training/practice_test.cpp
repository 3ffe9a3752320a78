// Practice: the practice menu, the practice-character entry with its reject list, a
// practice test recorded under its practice lesson number, and F7 in the middle of it,
// driven end to end through the runner session.

#include "training/practice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "training/training_session.h"

namespace keyfox {
namespace {

using testing::Overlay;
using testing::Row;
using testing::RowAt;
using testing::RowList;

// The characters the entry drops, the asterisk twice as the program lists it.
constexpr std::string_view kRejectList = "*@!#~` %^&*_+|\\{}[]<>";

TEST(PracticeCharacters, CapitalsWithoutRejectsEachOnceInOrderOfFirstAppearance) {
  struct Case {
    std::string line, set;
  };
  const Case cases[] = {
      {"abc", "ABC"},       {"AAB", "AB"},
      {"A B", "AB"},        {"*A+", "A"},
      {"()", "()"},         {"baBA", "BA"},
      {"qu?Q.u", "QU?."},   {"!!!", ""},
      {"   ", ""},          {std::string(kRejectList), ""},
      {"a\xC8z", "A\xC8Z"},  // above 126: it passes and is never heard
  };
  for (const Case& c : cases) EXPECT_EQ(PracticeCharactersOf(c.line), c.set) << c.line;
}

TEST(PracticeCharacters, ExactlyTheRejectListIsDroppedOfThePrintableCharacters) {
  for (char c = ' '; c <= '~'; ++c) {
    const bool rejected = kRejectList.find(c) != std::string_view::npos;
    const char capital = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::string expected = rejected ? "" : std::string(1, capital);
    EXPECT_EQ(PracticeCharactersOf(std::string(1, c)), expected) << c;
  }
}

class Practice : public testing::TrainingSession {
 protected:
  void ToPracticeMenu() {
    Run("type x");
    Run("type 2");
  }
  void ToPracticeEntry() {
    ToPracticeMenu();
    Run("type 2");
  }
  // Practice characters typed and entered, the start prompt answered and the characters
  // at a time given: the first group is out and the answer waits.
  void StartPractice(const std::string& line, int groupSize) {
    ToPracticeEntry();
    TypeInRuns(line);
    Run("key Enter");
    Run("key Enter");
    TypeGroupSize(groupSize);
  }
};

TEST_F(Practice, TheMenuTakesOnly1Or2AndF12) {
  ToPracticeMenu();
  EXPECT_EQ(Nav(), "SelectPractice");
  const RowList before = Rows();
  Run("type 03a ");
  Run("key Enter Esc Up F1 F7 F9");
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Nav(), "SelectPractice");
  Run("key F12");
  EXPECT_EQ(Nav(), "MAIN");
}

TEST_F(Practice, Choice1PaintsThePracticeScreenWithTheFiveKeysOfSendMode) {
  ToPracticeMenu();
  Run("type 1");
  EXPECT_EQ(Nav(), "RunPractice");
  EXPECT_EQ(At(2), RowAt(20, testing::kPracticeHeader));
  // Send mode's last instruction line stands right above the help lines.
  EXPECT_EQ(At(19), RowAt(4, "USE BACK SPACE TO MAKE CORRECTIONS."));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(20 + i), testing::HelpRow(testing::kSendModeHelp[i]));
  for (const FunctionKey key :
       {FunctionKey::kF1, FunctionKey::kF5, FunctionKey::kF7, FunctionKey::kF8}) {
    EXPECT_FALSE(State().traps.IsEnabled(key)) << KeyNumber(key);
  }
  EXPECT_FALSE(State().test.practiceTest);
  Run("key F12");
  EXPECT_EQ(Nav(), "MAIN");
}

TEST_F(Practice, Choice2AsksForThePracticeCharacters) {
  ToPracticeEntry();
  RowList expected(kScreenRows, Row(""));
  expected[1] = RowAt(20, testing::kPracticeHeader);
  expected[3] = RowAt(31, "TYPE WHAT YOU HEAR");
  expected[11] = RowAt(4, "ENTER CHARACTERS THAT");
  expected[12] = RowAt(4, "YOU NEED PRACTICE ON");
  testing::PlaceSettingsPanel(expected);
  testing::PlaceHelpLines(expected, 16, testing::kPracticeHelp);
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(sim->Command("cursor"), "14 4 visible 6 8");
  EXPECT_EQ(Nav(), "RunPractice");
  EXPECT_TRUE(State().test.practiceTest);
  // F9 and F10 wait while the entry is open; the other keys of the screen are live.
  EXPECT_FALSE(State().traps.IsOn(FunctionKey::kF9));
  EXPECT_FALSE(State().traps.IsOn(FunctionKey::kF10));
  EXPECT_TRUE(State().traps.IsOn(FunctionKey::kF1));
  EXPECT_TRUE(State().traps.IsOn(FunctionKey::kF12));

  // The line shows as typed; Enter makes it the set and the test's header follows.
  Run("type aAb*+ c");
  EXPECT_EQ(At(14), RowAt(4, "aAb*+ c"));
  Run("key Enter");
  EXPECT_EQ(Test().characterSet, "ABC");
  EXPECT_EQ(At(7), RowAt(4, testing::kTestCharactersTitle));
  EXPECT_EQ(At(9), RowAt(4, "ABC"));
  EXPECT_EQ(At(12), Overlay(RowAt(4, testing::kStartPrompt), 65, "TONE  1100 "));
  EXPECT_EQ(At(13), Row(""));
  EXPECT_EQ(At(14), Row(""));
  EXPECT_TRUE(sim->Host().TakeSounds().empty());
  // Then the characters at a time, and the first group.
  Run("key Enter");
  EXPECT_EQ(At(13), RowAt(4, "YOU WANT SENT AT A TIME ? "));
  EXPECT_TRUE(State().traps.IsOn(FunctionKey::kF7));
  Run("type 04");
  EXPECT_EQ(Test().group.size(), 4u);
  ExpectAllFrom(Test().group, "ABC");
  EXPECT_EQ(Heard(), Test().group);
  EXPECT_EQ(At(12).substr(0, 40), Row("   TYPE THE CHARACTERS THAT YOU HEAR").substr(0, 40));
  EXPECT_EQ(At(15), RowAt(4, "SCORE:  RIGHT  0    WRONG  0 "));
  EXPECT_EQ(Cursor(), "13 4");
}

TEST_F(Practice, TypedLinesBecomeTheirPracticeCharacters) {
  struct Case {
    std::string typed, set;
  };
  for (const Case& c : {Case{"abc", "ABC"}, Case{"AAB", "AB"}, Case{"A B", "AB"}, Case{"*A+", "A"},
                        Case{"()", "()"}}) {
    Restart();
    ToPracticeEntry();
    Run("type " + c.typed);
    Run("key Enter");
    EXPECT_EQ(Test().characterSet, c.set) << c.typed;
    EXPECT_EQ(At(9), RowAt(4, c.set)) << c.typed;
  }
}

TEST_F(Practice, AnEmptyLineIsNotTakenAndBackspaceTakesBackTheLastCharacter) {
  ToPracticeEntry();
  const RowList before = Rows();
  Run("key Enter Backspace Esc Tab Left F2 F3");
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Cursor(), "14 4");
  EXPECT_EQ(Nav(), "RunPractice");
  Run("type abx");
  Run("key Backspace");
  EXPECT_EQ(At(14), RowAt(4, "ab"));
  EXPECT_EQ(Cursor(), "14 6");
  Run("type c");
  Run("key Enter");
  EXPECT_EQ(Test().characterSet, "ABC");
}

TEST_F(Practice, TheTypedLineEndsWhereItsRowEnds) {
  ToPracticeEntry();
  const std::string line = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  TypeInRuns(line + line + line);
  EXPECT_EQ(At(14), RowAt(4, (line + line + line).substr(0, 76)));
  EXPECT_EQ(At(15), Row(""));
  EXPECT_EQ(At(16), testing::HelpRow(1));
  EXPECT_EQ(Cursor(), "14 80");
  Run("key Backspace");
  Run("type ?");
  Run("key Enter");
  EXPECT_EQ(Test().characterSet, line + "?");
}

TEST_F(Practice, F9AndF10PressedDuringTheEntryActAsSoonAsItEnds) {
  ToPracticeEntry();
  Run("type ab");
  Run("key F9 F10");
  EXPECT_EQ(At(10), RowAt(66, "WPM  20 "));
  EXPECT_EQ(At(14), RowAt(4, "ab"));
  Run("type c");
  Run("key Enter");
  Run("key Enter");  // the start prompt: still inside the entry
  // The entry is over: the speed prompt opens before the test asks for its group size.
  EXPECT_NE(At(10).find("ENTER WPM"), std::string::npos) << At(10);
  EXPECT_EQ(At(12).find("HOW MANY"), std::string::npos) << At(12);
  Run("type 25");
  EXPECT_EQ(State().settings.speed, 25);
  EXPECT_NE(At(12).find("ENTER TONE"), std::string::npos) << At(12);
  Run("type 800");
  Run("key Enter");
  EXPECT_EQ(State().settings.tone, 800);
  EXPECT_EQ(At(12).substr(0, 25), RowAt(4, "HOW MANY CHARACTERS DO").substr(0, 25));
  EXPECT_TRUE(sim->Host().TakeSounds().empty());
  Run("type 02");
  EXPECT_EQ(Test().group.size(), 2u);
}

TEST_F(Practice, APracticeTestIsRecordedAndAnalysedUnder27PlusItsNumberOfCharacters) {
  StartPractice("eish", 5);
  for (int n = 1; n <= 20; ++n) {
    const std::string group = Test().group;
    ASSERT_EQ(group.size(), 5u);
    ExpectAllFrom(group, "EISH");
    EXPECT_EQ(Heard(), group);
    Run((n < 20 ? "type " : "after 7 type ") + group);
  }
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].lesson, 31);
  EXPECT_EQ(records[0].percentCorrect, 100);
  EXPECT_EQ(Test().lessonNumber, 31);
  EXPECT_EQ(At(2), RowAt(28, "EVALUATION FOR LESSON 31 "));
  EXPECT_EQ(At(3), RowAt(38, "EISH"));
  Run("key Enter");
  EXPECT_EQ(At(6), Row("LESSON 31 RAN 1 TIME WITH " + std::to_string(records[0].score) +
                       " AVERAGE SCORE WITH 100.00% AVERAGE CORRECT."));
  Run("key Enter");
  EXPECT_EQ(Nav(), "MAIN");
  // The next test from the main menu is no practice test.
  EXPECT_FALSE(Test().practiceTest);
}

TEST_F(Practice, ASetOf40CharactersIsRecordedAsLesson67) {
  const std::string set = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/";
  StartPractice(set, 2);
  TypeInRuns(Test().group);
  Run("after 3 key F1");
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].lesson, 67);
  EXPECT_EQ(At(2), RowAt(28, "EVALUATION FOR LESSON 67 "));
}

TEST_F(Practice, ACharacterAbove126JoinsTheSetAndIsNeverHeard) {
  const std::string high = "\xC8";
  StartPractice("e" + high, 6);
  EXPECT_EQ(Test().characterSet, "E" + high);
  for (int n = 0; n < 5; ++n) {
    const std::string group = Test().group;
    ASSERT_EQ(group.size(), 6u);
    std::string audible;
    for (const char c : group) {
      if (c == 'E') audible += c;
    }
    EXPECT_EQ(Heard(), audible) << n;
    Run("type " + group);
    EXPECT_EQ(Test().right, n + 1);
  }
}

TEST_F(Practice, F7DropsTheGroupBeingReadForOneFromTheNewSet) {
  StartPractice("ab", 3);
  Heard();
  Run("type " + Test().group.substr(0, 1));
  Run("key F7");
  EXPECT_EQ(At(12).substr(0, 24), "   ENTER CHARACTERS THAT");
  EXPECT_EQ(At(13), RowAt(4, "YOU NEED PRACTICE ON"));
  EXPECT_EQ(Cursor(), "14 4");
  EXPECT_FALSE(State().traps.IsOn(FunctionKey::kF9));
  Run("type xyz");
  Run("key Enter");
  EXPECT_EQ(At(9), RowAt(4, "XYZ"));
  EXPECT_EQ(Test().characterSet, "XYZ");
  const std::string group = Test().group;
  EXPECT_EQ(group.size(), 3u);
  ExpectAllFrom(group, "XYZ");
  EXPECT_EQ(Heard(), group);
  EXPECT_EQ(Test().right, 0);
  EXPECT_EQ(Test().wrong, 0);
  EXPECT_TRUE(Test().missed.empty());
  EXPECT_EQ(Test().charactersSent, 6);
  EXPECT_EQ(Cursor(), "13 4");
  EXPECT_TRUE(State().traps.IsOn(FunctionKey::kF9));
  Run("type " + group);
  EXPECT_EQ(Test().right, 1);
  // Recorded under the number of the new set.
  Run("after 4 key F1");
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].lesson, 30);
}

// F7 after a scored group, an entry that leaves nothing to draw from, and F1 at the entry
// that asks again: the test is recorded and analysed under the set its groups came from,
// not as the special signals (27 plus an empty set).
TEST_F(Practice, F1AtTheEntryAfterAnEmptySetRecordsUnderTheSetTheGroupsCameFrom) {
  StartPractice("abc", 2);
  Run("after 2 type " + Test().group);
  ASSERT_EQ(Test().right, 1);
  Run("key F7");
  Run("type !!");
  Run("key Enter");
  // The test asks once more before it draws again.
  EXPECT_EQ(At(12).substr(0, 24), "   ENTER CHARACTERS THAT");
  Run("key F1");
  EXPECT_EQ(At(2), RowAt(28, "EVALUATION FOR LESSON 30 "));
  EXPECT_EQ(At(3), RowAt(38, "ABC"));
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].lesson, 30);
  EXPECT_EQ(records[0].percentCorrect, 100);
  Run("key Enter");
  EXPECT_EQ(At(6), Row("LESSON 30 RAN 1 TIME WITH " + std::to_string(records[0].score) +
                       " AVERAGE SCORE WITH 100.00% AVERAGE CORRECT."));
}

// The new set still holds the characters of the group being read: the group is dropped
// all the same, the half-typed answer with it, and one from the new set is sent.
TEST_F(Practice, F7KeepingTheLastDrawnCharacterStillDrawsANewGroup) {
  StartPractice("e", 2);
  EXPECT_EQ(Test().group, "EE");
  Heard();
  Run("type e");
  Run("key F7");
  Run("type et");
  Run("key Enter");
  EXPECT_EQ(Test().characterSet, "ET");
  const std::string group = Test().group;
  ASSERT_EQ(group.size(), 2u);
  ExpectAllFrom(group, "ET");
  EXPECT_EQ(Heard(), group);
  EXPECT_EQ(Test().charactersSent, 4);
  EXPECT_EQ(Test().answer, "");
  Run("type " + group);
  EXPECT_EQ(Test().right, 1);
  EXPECT_EQ(Test().wrong, 0);
  EXPECT_TRUE(Test().missed.empty());
}

TEST_F(Practice, ASecondEntryGivesTheCharactersTheFirstDidNot) {
  ToPracticeEntry();
  Run("type !!!");
  Run("key Enter");
  EXPECT_TRUE(Test().characterSet.empty());
  EXPECT_EQ(At(9), Row(""));
  Run("key Enter");  // the start prompt
  // The test asks once more before it starts.
  EXPECT_EQ(At(12).substr(0, 24), "   ENTER CHARACTERS THAT");
  Run("type mo");
  Run("key Enter");
  TypeGroupSize(4);
  ExpectAllFrom(Test().group, "MO");
  EXPECT_EQ(Test().group.size(), 4u);
  EXPECT_EQ(Heard(), Test().group);
}

// Two entries in a row without a character that can be sent: the test is given up, with a
// word on the screen before the main menu.
TEST_F(Practice, TwoEntriesInARowWithoutCharactersLeaveWithAWord) {
  struct Case {
    const char* name;
    std::vector<std::string> commands;  // up to the second entry's Enter
  };
  const Case cases[] = {
      {"at the start", {"type !", "key Enter", "key Enter", "type  ~ ", "key Enter"}},
      {"after F7 in the middle of the test",
       {"type ab", "key Enter", "key Enter", "type 02", "key F7", "type #", "key Enter", "type @",
        "key Enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ToPracticeEntry();
    for (const std::string& command : c.commands) Run(command);
    sim->Host().TakeSounds();
    EXPECT_EQ(Nav(), "RunPractice");
    EXPECT_EQ(At(12),
              Overlay(RowAt(4, "NONE OF THE CHARACTERS ENTERED CAN BE SENT."), 65, "TONE  1100 "));
    EXPECT_EQ(At(13), Row(""));
    EXPECT_EQ(At(14), Row(""));
    EXPECT_EQ(At(25), RowAt(19, "PRESS ANY KEY TO RETURN TO THE MAIN SCREEN"));
    Run("key Enter");
    EXPECT_EQ(Nav(), "MAIN");
    EXPECT_EQ(At(8), RowAt(4, "1. LESSONS"));
    EXPECT_TRUE(sim->Host().TakeSounds().empty());
    EXPECT_TRUE(Records().empty());
  }
}

TEST_F(Practice, F12AndF1DuringTheEntryLeaveWithoutRecording) {
  for (const char* key : {"F12", "F1"}) {
    Restart();
    ToPracticeEntry();
    Run("type ab");
    Run(std::string("key ") + key);
    EXPECT_EQ(Nav(), "MAIN") << key;
    EXPECT_EQ(Rows(), testing::MainMenuRows()) << key;
    EXPECT_TRUE(Records().empty()) << key;
  }
}

}  // namespace
}  // namespace keyfox

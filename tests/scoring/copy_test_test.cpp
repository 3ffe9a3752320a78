// The copy test run end to end: a lesson on the headless host, groups typed right and
// wrong, the count of exactly 100 and F1, the record and the analysis; and word mode,
// PickWord and an empty character set with the program state driven directly.

#include "shell/top/screen_table.h"
#include "scoring/copy_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "morse/morse_engine.h"
#include "platform/files.h"
#include "app/sim_session.h"
#include "platform/number_format.h"
#include "scoring/file_size_limit.h"
#include "scoring/records/scores_file.h"
#include "scoring/score.h"
#include "scoring/scores_file_wait.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "shell/base/navigation.h"
#include "support/held_lock.h"
#include "support/screen_text.h"
#include "support/program_test.h"
#include "support/sound.h"
#include "support/test_folder.h"
#include "training/lessons.h"
#include "training/training_session.h"
#include "training/word_tests.h"

namespace keyfox {
namespace {

using testing::FileSizeLimit;
using testing::Overlay;
using testing::Row;
using testing::RowAt;
using testing::RowText;
using testing::Shapes;
using testing::TestFolder;

class CopyTestRun : public testing::TrainingSession {
 protected:
  // From the title screen through the lesson menu to the lesson, the characters at a time,
  // and (unless told not to) the key for "Press any key to begin".
  void StartLesson(int lesson, int groupSize, bool begin = true) {
    Run("type x");
    Run("type 1");
    for (int page = 1; page < (lesson - 1) / 9 + 1; ++page) Run("key F6");
    Run("type " + std::to_string((lesson - 1) % 9 + 1));
    TypeGroupSize(groupSize);
    sim->Host().TakeSounds();
    if (begin) Run("key Enter");
  }

  std::string Group() { return Test().group; }
};

TEST_F(CopyTestRun, StartPromptThenTheFirstGroupIsSent) {
  StartLesson(3, 5, false);
  EXPECT_EQ(At(12), Overlay(RowAt(4, testing::kStartPrompt), 65, "TONE  1100 "));
  EXPECT_TRUE(sim->Host().TakeSounds().empty());
  EXPECT_TRUE(Group().empty());
  Run("key Enter");
  EXPECT_EQ(At(12), Overlay(RowAt(4, "TYPE THE CHARACTERS THAT YOU HEAR"), 65, "TONE  1100 "));
  EXPECT_EQ(At(15), RowAt(4, "SCORE:  RIGHT  0    WRONG  0 "));
  EXPECT_EQ(At(13), Row(""));
  EXPECT_EQ(Cursor(), "13 4");
  EXPECT_EQ(Group().size(), 5u);
  ExpectAllFrom(Group(), "EHIMOST05");
  EXPECT_EQ(Test().charactersSent, 5);
  EXPECT_FALSE(sim->Host().TakeSounds().empty());
}

TEST_F(CopyTestRun, TenRightGroupsOfTenReachExactly100AndRecordTheTest) {
  StartLesson(1, 10);
  for (int n = 1; n <= 10; ++n) {
    const std::string group = Group();
    ASSERT_EQ(group.size(), 10u);
    ExpectAllFrom(group, "EISH5");
    EXPECT_EQ(Test().charactersSent, 10 * n);
    // The last answer comes 7 seconds after its group was sent.
    Run((n < 10 ? "type " : "after 7 type ") + group);
  }
  EXPECT_EQ(Test().right, 10);
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  const ScoreRecord& record = records[0];
  EXPECT_EQ(record.lesson, 1);
  EXPECT_EQ(record.date, "03-07-96");
  EXPECT_EQ(record.percentCorrect, 100);
  EXPECT_EQ(record.wpm, 20);
  EXPECT_EQ(record.tone, 1100);
  EXPECT_EQ(record.spaceMultiplier, 3);
  EXPECT_NEAR(record.secondsPerCharacter, 0.07, 0.0001);
  EXPECT_EQ(record.score, 476);  // 100 x 100 x .01 / .07 = 1428.6 -> 1428, over 3
  EXPECT_EQ(record.missed, "        ");

  // The analysis, listing first.
  EXPECT_EQ(At(1), RowAt(20, "********** CODE COPY ANALYSIS **********"));
  EXPECT_EQ(At(2), RowAt(28, "EVALUATION FOR LESSON 1 "));
  EXPECT_EQ(At(3), RowAt(38, "EISH5"));
  EXPECT_EQ(At(5), Row(ScoreLine(record)));
  Run("key Enter");
  EXPECT_EQ(At(6), Row("LESSON 1 RAN 1 TIME WITH 476 AVERAGE SCORE WITH 100.00% AVERAGE CORRECT."));
  EXPECT_EQ(At(10), Row(testing::kAllCorrect));
  EXPECT_EQ(At(13), Row("AVERAGE RESPONSE TIME PER CHARACTER = 0.07 SECONDS"));
  EXPECT_EQ(At(25), RowAt(19, testing::kReturnPrompt));
  // Function keys are off on the analysis: F12 is just a key.
  Run("key F12");
  EXPECT_EQ(Nav(), "MAIN");
  EXPECT_EQ(Rows(), testing::MainMenuRows());

  // The next lesson of this visit asks for a key before it starts again.
  Run("type 1");
  Run("type 1");
  Run("type 10");
  EXPECT_EQ(At(12).substr(0, 26), "   Press any key to begin ");
}

TEST_F(CopyTestRun, AWrongGroupIsSentAgainAndItsMissesTallied) {
  StartLesson(3, 5);
  const std::string group = Group();
  const auto firstSending = Shapes(sim->Host().TakeSounds());
  Run("type #####");
  EXPECT_EQ(Group(), group);
  EXPECT_EQ(Test().wrong, 1);
  EXPECT_EQ(Test().right, 0);
  EXPECT_EQ(Test().charactersSent, 10);
  EXPECT_EQ(Shapes(sim->Host().TakeSounds()), firstSending);
  EXPECT_EQ(At(15), RowAt(4, "SCORE:  RIGHT  0    WRONG  1 "));
  EXPECT_EQ(At(13), Row(""));
  EXPECT_EQ(Cursor(), "13 4");
  // The clock seeds the draw, so the first group is known: TEEOS, with E missed twice.
  ASSERT_EQ(group, "TEEOS");
  EXPECT_EQ(Test().missed, "TEOS");
  EXPECT_EQ(Test().missTally, (std::vector<int>{0, 1, 0, 0}));

  // Right at the second try: RIGHT 1 and a new group.
  Run("type " + group);
  EXPECT_EQ(Test().right, 1);
  EXPECT_EQ(Test().wrong, 1);
  EXPECT_EQ(Test().charactersSent, 15);
  EXPECT_EQ(At(15), RowAt(4, "SCORE:  RIGHT  1    WRONG  1 "));
  EXPECT_EQ(Test().missed, "TEOS");  // a right answer tallies nothing
  EXPECT_EQ(Test().missTally, (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(CopyTestRun, EnterAloneScoresWrongAndTalliesEveryCharacter) {
  StartLesson(1, 8);
  const std::string group = Group();
  Run("key Enter");
  EXPECT_EQ(Test().wrong, 1);
  ASSERT_EQ(group, "HEESHES5");
  EXPECT_EQ(Test().missed, "HES5");
  EXPECT_EQ(Test().missTally, (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(CopyTestRun, APartlyRightAnswerTalliesOnlyTheMissedPositions) {
  StartLesson(3, 5);
  const std::string group = Group();
  std::string answer = group;
  answer[1] = '#';
  answer[3] = '#';
  Run("type " + answer);
  ASSERT_EQ(group, "TEEOS");  // positions 2 and 4: E and O
  EXPECT_EQ(Test().missed, "EO");
  EXPECT_EQ(Test().missTally, (std::vector<int>{0, 0}));
}

TEST_F(CopyTestRun, BackspaceRemovesTheLastCharacterOnScreenAndInTheAnswer) {
  StartLesson(3, 5);
  const std::string group = Group();
  // On an empty answer Backspace does nothing.
  Run("key Backspace");
  EXPECT_EQ(At(13), Row(""));
  EXPECT_EQ(Cursor(), "13 4");
  Run("type " + group.substr(0, 2) + "#");
  EXPECT_EQ(At(13), RowAt(4, group.substr(0, 2) + "#"));
  Run("key Backspace");
  EXPECT_EQ(At(13), RowAt(4, group.substr(0, 2)));
  EXPECT_EQ(Cursor(), "13 6");
  EXPECT_EQ(Test().answer, group.substr(0, 2));
  // Three more make the group complete; it was answered right.
  Run("type " + group.substr(2));
  EXPECT_EQ(Test().right, 1);
  EXPECT_EQ(Test().wrong, 0);
}

TEST_F(CopyTestRun, ControlKeysStartTheAnswerOverAndLeaveTheScreenAsItIs) {
  StartLesson(3, 5);
  for (const char* key : {"Esc", "Tab", "Up", "F2"}) {
    const std::string group = Group();
    const int right = Test().right;
    Run("type " + group.substr(0, 2));
    Run(std::string("key ") + key);
    EXPECT_TRUE(Test().answer.empty()) << key;
    EXPECT_EQ(At(13), RowAt(4, group.substr(0, 2))) << key;
    Run("type " + group);
    EXPECT_EQ(Test().right, right + 1) << key;
    EXPECT_EQ(Test().wrong, 0) << key;
  }
}

TEST_F(CopyTestRun, SmallLettersCountAsCapitals) {
  StartLesson(1, 10);
  std::string group = Group();
  std::string lower = group;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  Run("type " + lower.substr(0, 9));
  EXPECT_EQ(At(13), RowAt(4, group.substr(0, 9)));
  Run("type " + lower.substr(9));
  EXPECT_EQ(Test().right, 1);
}

TEST_F(CopyTestRun, F1BeforeAnyGroupIsScoredRecordsNothing) {
  // At the start prompt: nothing sent yet.
  StartLesson(3, 5, false);
  Run("key F1");
  EXPECT_EQ(Nav(), "MAIN");
  // With a group sent but not answered.
  Run("type 1");
  Run("type 3");
  Run("type 05");
  Run("key Enter");
  EXPECT_EQ(Test().charactersSent, 5);
  Run("after 3 key F1");
  EXPECT_EQ(Nav(), "MAIN");
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(Rows(), testing::MainMenuRows());
}

TEST_F(CopyTestRun, F1AfterAWrongGroupRecordsItWithItsMisses) {
  StartLesson(1, 5);
  const std::string group = Group();
  Run("type #####");
  Run("after 2 key F1");
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].percentCorrect, 0);
  EXPECT_EQ(records[0].score, 0);
  ASSERT_EQ(group, "HEESH");
  EXPECT_EQ(records[0].missed, "HES     ");
  Run("key Enter");
  EXPECT_EQ(At(7), Row(testing::NewHighScoreLine(1)));
  EXPECT_EQ(At(10), Row("YOU MISSED THE FOLLOWING CHARACTERS:  HES"));
}

TEST_F(CopyTestRun, F12InTheMiddleOfAnAnswerRecordsNothing) {
  StartLesson(3, 5);
  Run("type " + Group().substr(0, 2));
  Run("key F12");
  EXPECT_EQ(Nav(), "MAIN");
  EXPECT_TRUE(Records().empty());
}

TEST_F(CopyTestRun, ACountThatPasses100WithoutEqualingItGoesOnUntilF1) {
  StartLesson(1, 3);
  for (int n = 1; n <= 34; ++n) Run("type " + Group());
  EXPECT_EQ(Test().right, 34);
  EXPECT_EQ(Test().charactersSent, 105);  // 102 scored, and the next group out
  EXPECT_EQ(Nav(), "RunLesson");
  EXPECT_TRUE(Records().empty());
  Run("after 5 key F1");
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].percentCorrect, 100);
}

TEST_F(CopyTestRun, F8DuringAGroupDropsItUnscoredForOneOfTheNewSize) {
  StartLesson(3, 5);
  Run("type " + Group().substr(0, 2));
  Run("key F8");
  EXPECT_EQ(At(12).substr(0, 25), "   HOW MANY CHARACTERS DO");
  // The prompt returns inside a poll of the answer, and that same poll sees the new size.
  Run("type 03");
  EXPECT_EQ(Group().size(), 3u);
  EXPECT_EQ(Test().right, 0);
  EXPECT_EQ(Test().wrong, 0);
  EXPECT_TRUE(Test().missed.empty());
  EXPECT_EQ(Test().charactersSent, 8);
  EXPECT_EQ(At(10), Overlay(RowAt(3, " 3  CHARACTERS AT A TIME"), 66, "WPM  20 "));
  EXPECT_EQ(At(12).substr(0, 40), Row("   TYPE THE CHARACTERS THAT YOU HEAR").substr(0, 40));
  Run("type " + Group());
  EXPECT_EQ(Test().right, 1);

  // One at a time: the singular, and groups of one.
  Run("key F8");
  Run("type 01");
  EXPECT_EQ(Group().size(), 1u);
  EXPECT_EQ(At(12).substr(0, 40), Row("   TYPE THE CHARACTER THAT YOU HEAR").substr(0, 40));
}

TEST_F(CopyTestRun, F8KeepingTheSizeKeepsTheGroupAndTheAnswerSoFar) {
  StartLesson(3, 5);
  const std::string group = Group();
  Run("type " + group.substr(0, 2));
  Run("key F8");
  Run("type 05");
  EXPECT_EQ(Group(), group);
  EXPECT_EQ(Test().answer, group.substr(0, 2));
  Run("type " + group.substr(2));
  EXPECT_EQ(Test().right, 1);
}

// F7 replaces the practice characters during a practice test. The practice screens come
// later; the change is made here the way F7 makes it, in the state, while the answer waits.
TEST_F(CopyTestRun, ASetThatLostTheLastDrawnCharacterDropsTheGroupForANewOne) {
  StartLesson(1, 5);
  const std::string group = Group();
  Test().characterSet = "XY" + std::string(1, Test().lastDrawn[0]);  // still holds it
  Run("wait 0.1");
  EXPECT_EQ(Group(), group);
  Test().characterSet = "XYZ";
  Run("wait 0.1");
  EXPECT_EQ(Group().size(), 5u);
  ExpectAllFrom(Group(), "XYZ");
  EXPECT_EQ(Test().right, 0);
  EXPECT_EQ(Test().wrong, 0);
  EXPECT_EQ(Test().charactersSent, 10);
}

TEST_F(CopyTestRun, TheClockPassingMidnightRecordsNothing) {
  StartLesson(1, 5);
  Run("type " + Group());
  ASSERT_EQ(sim->Command("clock 00:00:05"), "ok");
  Run("key F1");
  EXPECT_EQ(Nav(), "MAIN");
  EXPECT_TRUE(Records().empty());
}

TEST_F(CopyTestRun, F1WhileTheMultiplierPromptIsOpenScoresWithTheMultiplierBeforeIt) {
  StartLesson(1, 10);
  Run("type " + Group());
  // 7 seconds after the second group: F4 opens its prompt, F1 ends the test inside it.
  Run("after 7 key F4 F1");
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  // 100 x 20 x .01 / (7 / 20) = 57.1 -> 57, over 3 is 19.
  EXPECT_EQ(records[0].score, 19);
  EXPECT_EQ(records[0].spaceMultiplier, 3);
}

// While the speed, tone or multiplier prompt is open its setting reads 0. A test ended by F1
// inside the prompt is recorded, scored and analysed with the values in force before it.
TEST_F(CopyTestRun, F1WhileASettingsPromptIsOpenRecordsTheSettingsInForceBeforeIt) {
  for (const char* prompt : {"F9", "F10", "F4"}) {
    SCOPED_TRACE(prompt);
    std::filesystem::remove(folder.Path() / "Scores");
    StartLesson(1, 10);
    Run("type " + Group());
    Run(std::string("after 7 key ") + prompt + " F1");
    const std::string bytes = folder.Read("Scores");
    ASSERT_EQ(bytes.size(), kScoreRecordSize);
    EXPECT_EQ(bytes.substr(17, 2), std::string("\x4C\x04", 2));          // tone 1100
    EXPECT_EQ(bytes.substr(19, 2), std::string("\x14\x00", 2));          // 20 WPM
    EXPECT_EQ(bytes.substr(21, 2), std::string("\x03\x00", 2));          // multiplier 3
    EXPECT_EQ(bytes.substr(23, 4), std::string("\x13\x00\x00\x00", 4));  // 57 over 3 is 19
    Run("key Enter");
    EXPECT_EQ(At(11), Row("YOU HAVE 100 % CORRECT ANSWERS AT 20 WORDS PER MINUTE"));
    Run("key Enter");
    ASSERT_EQ(Nav(), "MAIN");
  }
}

TEST_F(CopyTestRun, MoreThan36DifferentMissesAreAllTallied) {
  StartLesson(26, 30);
  // Three groups of 30 from the clock-seeded draw, each answered wrong and then right.
  for (int round = 0; round < 3; ++round) {
    const std::string group = Group();
    TypeInRuns(std::string(30, '#'));
    TypeInRuns(group);
  }
  EXPECT_EQ(Test().missed, "V,.MTO9?IG'LFD)EB2$J4ZC5KX6A18S7PRW3;/H-:=Q");
  EXPECT_EQ(Test().missTally,
            (std::vector<int>{2, 1, 3, 2, 3, 1, 1, 0, 0, 0, 0, 2, 4, 2, 0, 1, 2, 1, 1, 1, 1, 1,
                              0, 1, 1, 1, 2, 0, 2, 1, 1, 2, 0, 0, 0, 0, 1, 3, 0, 1, 1, 1, 0}));
  Run("after 5 key F1");
  Run("key Enter");
  std::string shown;
  for (int row = 5; row <= 24; ++row) shown += At(row);
  // The 43rd and last item of the list.
  EXPECT_NE(shown.find("Q 1 TIME"), std::string::npos);
}

TEST_F(CopyTestRun, ARecordThatCannotBeWrittenIsSaidInPlainWordsAndKeepsEarlierRecords) {
  RecordFile(kScoresFileName).WriteAt(0, EncodeScoreRecord(ScoreRecord{}));
  const std::string before = folder.Read("Scores");
  StartLesson(1, 5);
  Run("type " + Group());
  {
    // The disk fills up in the middle of the second record.
    const FileSizeLimit limit(100);
    Run("after 2 key F1");
  }
  EXPECT_EQ(folder.Read("Scores"), before);
  EXPECT_EQ(At(10), Row("The result of this test could not be stored in the folder"));
  EXPECT_EQ(At(11), Row(folder.Path().string()));
  // A record written short is a full disk.
  EXPECT_EQ(At(12), Row("because: " + std::string(std::strerror(ENOSPC)) + "."));
  // After a key the program goes on: the test's figures, the record kept in memory listed
  // and counted in as the lesson's one run, and a word that it was not stored.
  Run("key Enter");
  EXPECT_NE(At(1).find("********** CODE COPY ANALYSIS **********"), std::string::npos) << At(1);
  const ScoreRecord record = ComputeScore(State());
  EXPECT_EQ(At(5), Row(ScoreLine(record)));
  Run("key Enter");
  const std::string score = std::to_string(record.score);
  EXPECT_EQ(At(6), Row("LESSON 1 RAN 1 TIME WITH " + score +
                       " AVERAGE SCORE WITH 100.00% AVERAGE CORRECT."));
  EXPECT_EQ(At(7), Row("THIS TEST'S RESULT WAS NOT STORED: IT IS COUNTED ON THIS SCREEN ONLY."));
  EXPECT_EQ(At(10), Row("YOUR NEW HI SCORE FOR LESSON 1 IS " + score + " "));
  EXPECT_NE(At(25).find("PRESS ANY KEY TO RETURN TO THE MAIN SCREEN"), std::string::npos) << At(25);
  Run("key Enter");
  EXPECT_EQ(Nav(), "MAIN");
  EXPECT_EQ(folder.Read("Scores"), before);
}

// ---- another program holds the scores file ----

class HeldScoresFile : public CopyTestRun {
 protected:
  // Lesson 1, one group answered right, an earlier record stored; another program takes
  // the lock and F1 ends the test.
  void EndTestWhileHeld() {
    RecordFile(kScoresFileName).WriteAt(0, EncodeScoreRecord(ScoreRecord{}));
    before = folder.Read("Scores");
    lock = std::make_unique<testing::HeldLock>(folder.Path() / "Scores");
    ASSERT_TRUE(lock->Held());
    StartLesson(1, 5);
    Run("type " + Group());
    Run("after 2 key F1");
    EXPECT_FALSE(lock->LetGoByWatchdog()) << "the program waited for the lock in the kernel";
  }

  std::string before;
  std::unique_ptr<testing::HeldLock> lock;
};

// The program waits with the window alive and says what for; the lock let go within the
// time, the record is stored and analysed as always.
TEST_F(HeldScoresFile, TheEndOfATestWaitsForTheLockAndSaysSo) {
  EndTestWhileHeld();
  EXPECT_EQ(At(25), Row(kScoresFileInUseLine));
  EXPECT_EQ(folder.Read("Scores"), before);
  Run("wait 3");
  EXPECT_EQ(At(25), Row(kScoresFileInUseLine));
  EXPECT_EQ(folder.Read("Scores"), before);
  lock->Release();
  Run("wait 1");
  EXPECT_NE(At(1).find("CODE COPY ANALYSIS"), std::string::npos) << At(1);
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[1].lesson, 1);
}

// Given up (the time ran out, or Esc): the record is kept in memory and said not to be
// stored, as on a full disk, and the scores file is as it was.
TEST_F(HeldScoresFile, AWaitGivenUpKeepsTheRecordInMemoryAndSaysItWasNotStored) {
  struct Case {
    const char* name;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {"the time runs out", {"wait 3", "wait 3"}},
      {"Esc", {"key Esc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    std::filesystem::remove(folder.Path() / "Scores");
    EndTestWhileHeld();
    for (const std::string& command : c.commands) Run(command);
    EXPECT_EQ(At(10), Row("The result of this test could not be stored in the folder"));
    EXPECT_EQ(At(12), Row("because: the scores file is in use by another program."));
    Run("key Enter");
    const ScoreRecord record = ComputeScore(State());
    EXPECT_EQ(At(5), Row(ScoreLine(record)));
    Run("key Enter");
    EXPECT_EQ(At(7), Row("THIS TEST'S RESULT WAS NOT STORED: IT IS COUNTED ON THIS SCREEN ONLY."));
    Run("key Enter");
    EXPECT_EQ(Nav(), "MAIN");
    EXPECT_EQ(folder.Read("Scores"), before);
    lock.reset();
  }
}

// ---- driven directly ----

class DirectCopyTest : public ::testing::Test {
 protected:
  DirectCopyTest() {
    InitMorseEngine(k);
    k.settings.display = false;
    for (int i = 1; i < kWordTableSize; ++i)
      k.test.wordTable[static_cast<std::size_t>(i)] = "W" + std::to_string(i);
  }

  TestFolder folder{TestFolder::Data::kNone};
  HeadlessHost host;
  Keyfox k{host, KeyfoxTables()};
};

TEST_F(DirectCopyTest, PickWordDrawsEveryEntryOfTheListAndNothingElse) {
  struct Case {
    int base, length, first, last, picks;
  };
  for (const Case c :
       {Case{12, 10, 12, 21, 2000}, Case{1, 11, 1, 11, 2000}, Case{261, 10, 1, 260, 40000}}) {
    k.test.wordBaseIndex = c.base;
    k.test.listLength = c.length;
    std::set<std::string> seen;
    for (int n = 0; n < c.picks; ++n) {
      PickWord(k);
      ASSERT_EQ(k.test.groupSize, static_cast<int>(k.test.group.size()));
      const int index = std::stoi(k.test.group.substr(1));
      ASSERT_GE(index, c.first);
      ASSERT_LE(index, c.last);
      seen.insert(k.test.group);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.last - c.first + 1) << c.base;
  }
}

TEST_F(DirectCopyTest, WordModeSendsItsEntriesWithoutCheckingTheLastDrawnCharacter) {
  k.test.wordTable[1] = "CQ";
  k.test.wordTable[2] = "SOS";
  k.test.wordTable[3] = "AR";
  k.test.wordBaseIndex = 1;
  k.test.listLength = 3;
  k.test.characterSet = "CQ SOS AR ";
  k.test.lastDrawn = "5";  // left by an earlier character test, not in this text
  k.test.startPromptShown = true;
  k.test.lessonNumber = 27;
  k.navState = nav::kRunWords;
  EnableKeysForState(k);
  PickWord(k);

  std::vector<std::string> sent;
  int starved = 0;
  host.SetOnStarved([&] {
    if (++starved > 20) throw OutOfInput{};  // the test should have ended long before
    if (sent.size() < 2) {
      sent.push_back(k.test.group);
      for (const char c : k.test.group) host.QueueKey(Key::Char(static_cast<std::uint8_t>(c)));
    } else if (sent.size() == 2) {
      sent.push_back("F1");
      host.QueueKey(KeyOf(FunctionKey::kF1), 3);
    } else {
      host.QueueKey(Key::Char(' '));
    }
  });
  try {
    RunWordTest(k);
  } catch (const Jump& jump) {
    EXPECT_EQ(jump.target, Target::kMainMenu);
  }
  ASSERT_EQ(sent.size(), 3u);
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(sent[i] == "CQ" || sent[i] == "SOS" || sent[i] == "AR") << sent[i];
  EXPECT_EQ(k.test.right, 2);
  const auto records = ReadScoreRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].lesson, 27);
  EXPECT_EQ(records[0].percentCorrect, 100);
}

// A test that starts without characters follows a practice-character entry that gave
// none: it asks once more, and when that entry leaves the set empty too, it says so and
// goes to the main menu after a key, without drawing.
TEST_F(DirectCopyTest, AnEmptyCharacterSetNeverDrawsNorLoops) {
  k.test.characterSet.clear();
  k.test.lessonNumber = 1;
  k.navState = nav::kRunLesson;
  EnableKeysForState(k);
  // The entry (F7's) gets a line of rejected characters and shows the start prompt; the
  // last key answers the word on the screen.
  const std::vector<std::string_view> input = {"!!!\r", " ", "x"};
  std::size_t starved = 0;
  host.SetOnStarved([&] {
    if (starved == input.size()) throw OutOfInput{};
    for (const char c : input[starved++]) host.QueueKey(Key::Char(static_cast<std::uint8_t>(c)));
  });
  try {
    StartCharacterTest(k);
  } catch (const Jump& jump) {
    EXPECT_EQ(jump.target, Target::kMainMenu);
  }
  EXPECT_EQ(starved, input.size());
  EXPECT_EQ(RowText(k.screen, 12).substr(3, 43), "NONE OF THE CHARACTERS ENTERED CAN BE SENT.");
  EXPECT_TRUE(k.test.group.empty());
  EXPECT_TRUE(host.Sounds().empty());
}

}  // namespace
}  // namespace keyfox

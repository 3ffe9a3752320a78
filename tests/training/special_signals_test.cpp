// Lesson 27, the special signals: the screen, the signals in word mode, each one sent as
// its letters, and every one of the eleven heard over a long run; end to end through the
// runner session.

#include "training/special_signals.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "training/training_session.h"

namespace keyfox {
namespace {

using testing::Row;
using testing::RowAt;
using testing::RowList;

constexpr std::string_view kShownSignals = "CQ SOS AR VA AS K V BK DX FB OM ";

class SpecialSignalsRun : public testing::TrainingSession {
 protected:
  // From the title screen or the main menu to lesson 27, page 3 of the lesson menu.
  void ToSignals() {
    if (Nav() != "MAIN") Run("type x");
    Run("type 1");
    Run("key F6");
    Run("key F6");
    Run("type 9");
  }
  // One of the signals the screen shows.
  static bool IsSignal(const std::string& group) {
    return !group.empty() && group.find(' ') == std::string::npos &&
           (" " + std::string(kShownSignals)).find(" " + group + " ") != std::string::npos;
  }
  // Through the analysis, however many pages it waits on, to the main menu.
  void LeaveAnalysis() {
    for (int keys = 0; keys < 10 && Nav() != "MAIN"; ++keys) Run("key Enter");
    ASSERT_EQ(Nav(), "MAIN");
  }
};

TEST_F(SpecialSignalsRun, TheScreenShowsTheSignalsAndTheFirstIsSentAfterTheStartPrompt) {
  ToSignals();
  RowList expected(kScreenRows, Row(""));
  expected[1] = RowAt(20, "************** LESSON # 27 ***************");
  expected[3] = RowAt(32, "SPECIAL SIGNALS");
  expected[6] = RowAt(4, testing::kTestCharactersTitle);
  expected[8] = RowAt(4, kShownSignals);
  expected[11] = RowAt(4, testing::kStartPrompt);
  testing::PlaceSettingsPanel(expected);
  testing::PlaceHelpLines(expected, 18, testing::kWordModeHelp);
  EXPECT_EQ(Rows(), expected);
  EXPECT_TRUE(sim->Host().TakeSounds().empty());
  EXPECT_EQ(Test().characterSet, kShownSignals);

  Run("key Enter");
  const std::string signal = Test().group;
  EXPECT_TRUE(IsSignal(signal)) << signal;
  EXPECT_EQ(Heard(), signal);
  EXPECT_EQ(Test().groupSize, static_cast<int>(signal.size()));
  EXPECT_EQ(Test().charactersSent, static_cast<int>(signal.size()));
  EXPECT_EQ(At(12).substr(0, 40), Row("   TYPE THE CHARACTERS THAT YOU HEAR").substr(0, 40));
  EXPECT_EQ(Cursor(), "13 4");
}

TEST_F(SpecialSignalsRun, AWrongSignalIsSentAgainAndARightOneBringsANewOne) {
  ToSignals();
  Run("key Enter");
  const std::string signal = Test().group;
  Heard();
  Run("type " + std::string(signal.size(), '#'));
  EXPECT_EQ(Test().wrong, 1);
  EXPECT_EQ(Test().group, signal);
  EXPECT_EQ(Heard(), signal);
  // Enter alone ends the answer too, wrong.
  Run("key Enter");
  EXPECT_EQ(Test().wrong, 2);
  EXPECT_EQ(Heard(), signal);
  Run("type " + signal);
  EXPECT_EQ(Test().right, 1);
  EXPECT_TRUE(IsSignal(Test().group));
  EXPECT_EQ(Heard(), Test().group);
  EXPECT_EQ(At(15), RowAt(4, "SCORE:  RIGHT  1    WRONG  2 "));
}

TEST_F(SpecialSignalsRun, OverALongRunEverySignalIsSentAsItsLettersAndTestsAreRecordedAs27) {
  ToSignals();
  Run("key Enter");
  std::map<std::string, int> sent;
  int endedByTheCount = 0;
  int endedByF1 = 0;
  for (int answer = 0; answer < 300; ++answer) {
    const std::string signal = Test().group;
    ASSERT_TRUE(IsSignal(signal)) << signal;
    // Letters one after the other with the character gap: AR is heard as A and R.
    ASSERT_EQ(Heard(), signal);
    ++sent[signal];
    Run("type " + signal);
    // A count that passed 100 without equalling it no longer ends the test: F1 does.
    if (!AnalysisShown() && Test().charactersSent > 100) {
      ++endedByF1;
      Run("after 1 key F1");
    } else if (AnalysisShown()) {
      ++endedByTheCount;
    }
    if (AnalysisShown()) {
      LeaveAnalysis();
      ToSignals();
      sim->Host().TakeSounds();  // the signal out when F1 ended the test
      Run("key Enter");
    }
  }
  EXPECT_EQ(sent.size(), 11u);
  EXPECT_GT(sent["OM"], 0);
  EXPECT_GT(sent["CQ"], 0);
  EXPECT_GT(endedByTheCount, 0);
  const auto records = Records();
  EXPECT_EQ(static_cast<int>(records.size()), endedByTheCount + endedByF1);
  for (const ScoreRecord& record : records) {
    EXPECT_EQ(record.lesson, 27);
    EXPECT_EQ(record.percentCorrect, 100);
  }
}

TEST_F(SpecialSignalsRun, F1RecordsTheSignalsAsLesson27) {
  ToSignals();
  Run("key Enter");
  Run("type " + Test().group);
  Run("after 2 key F1");
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].lesson, 27);
  EXPECT_EQ(At(2), RowAt(28, "EVALUATION FOR LESSON 27 "));
  EXPECT_EQ(At(3), RowAt(24, kShownSignals));
}

}  // namespace
}  // namespace keyfox

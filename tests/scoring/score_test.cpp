// The score of a finished test and the record it fills.

#include "shell/top/screen_table.h"
#include "scoring/score.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "shell/base/keyfox.h"
#include "support/score_records.h"
#include "support/scoring_example.h"

namespace keyfox {
namespace {

// RIGHT 3, WRONG 1, 40 characters in 7 seconds at the normal spacing.
ScoreInputs ExampleInputs() {
  // Each figure below is traced from these inputs: 3 of 4 groups right, and 7 seconds over 40
  // characters gives 0.175 seconds per character.
  ScoreInputs in;
  in.right = 3;
  in.wrong = 1;
  in.charactersSent = 40;
  in.elapsedSeconds = 7;
  in.spaceMultiplier = 3;
  return in;
}

TEST(ComputeFigures, TheWorkedExample) {
  const ScoreFigures figures = ComputeFigures(ExampleInputs());
  EXPECT_EQ(figures.percentCorrect, 75);
  EXPECT_EQ(figures.secondsPerCharacter, 7.0f / 40.0f);
  EXPECT_EQ(figures.score, 57);  // whole part of 171.43 = 171, over 3
}

// Turning the display on halves the worked example's 57 to 28.5. The expected 28 shows the half
// going down to the even neighbour, not up to 29.
TEST(ComputeFigures, DisplayOnHalvesTheScoreAndAHalfGoesToTheEvenNeighbour) {
  ScoreInputs in = ExampleInputs();
  in.displayOn = true;
  EXPECT_EQ(ComputeFigures(in).score, 28);  // 28.5
}

TEST(ComputeFigures, CasesOfPercentageAndScore) {
  struct Case {
    int right, wrong, count;
    double elapsed;
    int multiplier;
    bool display;
    int percent;
    int score;
  };
  const Case cases[] = {
      // 2 of 3 right is 66.67 percent, whole part 66; 59.4 -> 59, over 3 is 19.67 -> 20.
      {2, 1, 30, 10, 3, false, 66, 20},
      // 29 / 100 x 100 stays 29 in single precision (28.999... in double would give 28).
      {29, 71, 100, 50, 1, false, 29, 58},
      {1, 0, 10, 2, 1, false, 100, 50},
      {1, 0, 10, 2, 2, true, 100, 12},  // 50 / 2 / 2 = 12.5 -> 12
      {3, 1, 10, 2, 1, true, 75, 18},   // 37.5 -> whole part 37, halved 18.5 -> 18
      {0, 4, 40, 7, 3, false, 0, 0},
  };
  // Every case starts from fresh inputs, so no field carries over from the case before. Cases have
  // no names, so the failure message shows the right/wrong counts to tell them apart.
  for (const Case& c : cases) {
    ScoreInputs in;
    in.right = c.right;
    in.wrong = c.wrong;
    in.charactersSent = c.count;
    in.elapsedSeconds = c.elapsed;
    in.spaceMultiplier = c.multiplier;
    in.displayOn = c.display;
    const ScoreFigures figures = ComputeFigures(in);
    EXPECT_EQ(figures.percentCorrect, c.percent) << c.right << "/" << c.wrong;
    EXPECT_EQ(figures.score, c.score) << c.right << "/" << c.wrong << " count " << c.count;
  }
}

TEST(ComputeFigures, AnElapsedTimeOfZeroCountsAsOneClockTick) {
  ScoreInputs typedAhead = ExampleInputs();
  typedAhead.elapsedSeconds = 0;
  ScoreInputs oneTick = ExampleInputs();
  oneTick.elapsedSeconds = 1.0 / 18.2;
  const ScoreFigures figures = ComputeFigures(typedAhead);
  EXPECT_EQ(figures.secondsPerCharacter, static_cast<float>(1.0 / 18.2) / 40.0f);
  EXPECT_EQ(figures.score, 7280);
  EXPECT_EQ(figures.score, ComputeFigures(oneTick).score);
}

// A multiplier of 0 is not used as a divisor. It divides as 1, leaving the undivided 171 of the
// worked example.
TEST(ComputeFigures, AMultiplierBelowOneDividesAsOne) {
  ScoreInputs in = ExampleInputs();
  in.spaceMultiplier = 0;
  EXPECT_EQ(ComputeFigures(in).score, 171);
}

// The first two arguments are scored groups and the third is characters sent. A test scores only
// if some group was scored and at least one character was sent.
TEST(CanBeScored, NeedsAScoredGroupAndACharacterSent) {
  EXPECT_TRUE(CanBeScored(1, 0, 5));
  EXPECT_TRUE(CanBeScored(0, 1, 5));
  EXPECT_FALSE(CanBeScored(0, 0, 5));
  EXPECT_FALSE(CanBeScored(1, 0, 0));
}

// Every test starts from the scoring example loaded into k. ComputeScore then sees the same
// figures as ExampleInputs: 75 percent and 0.175 seconds.
class ComputeScoreFromState : public ::testing::Test {
 protected:
  ComputeScoreFromState() { testing::SetScoringExample(k); }

  HeadlessHost host;  // 14:05 on 7 March 1996
  // host is declared before k, so it is constructed first and already exists when k is built from
  // it.
  Keyfox k{host, KeyfoxTables()};
};

TEST_F(ComputeScoreFromState, FillsEveryFieldOfTheRecord) {
  testing::ExpectRecordOf(ComputeScore(k), {.percentCorrect = 75, .secondsPerCharacter = 0.175f});
}

// At 23:59:59.9 the time keeps only whole minutes, so the record does not roll over to the next
// day.
TEST_F(ComputeScoreFromState, DateAndTimeComeFromTheClockWhenTheRecordIsFilled) {
  host.SetDate(2003, 12, 31);
  host.SetTimeOfDay(23 * 3600 + 59 * 60 + 59.9);
  const ScoreRecord record = ComputeScore(k);
  EXPECT_EQ(record.date, "12-31-03");
  EXPECT_EQ(record.time, "23:59");
}

TEST_F(ComputeScoreFromState, AMissedListOfTenKeepsItsFirstEight) {
  k.test.missed = "ABCDEFGHIJ";
  EXPECT_EQ(ComputeScore(k).missed, "ABCDEFGH");
}

// Five characters give 27 + 5 = 32. ComputeScore also writes that number back into the test state.
TEST_F(ComputeScoreFromState, APracticeTestIsRecordedUnder27PlusItsCharacterCount) {
  k.test.practiceTest = true;
  k.test.characterSet = "ABCDE";
  EXPECT_EQ(ComputeScore(k).lesson, 32);
  EXPECT_EQ(k.test.lessonNumber, 32);  // the analysis shows the same number
}

// The live multiplier is 0 while the prompt is open. The earlier 3 is used instead, so the score
// matches the worked example's 57.
TEST_F(ComputeScoreFromState, WhileTheMultiplierPromptIsOpenThePreviousMultiplierCounts) {
  k.settings.spaceMultiplier = 0;
  k.settings.multiplierBeforePrompt = {true, 3};
  EXPECT_EQ(ComputeScore(k).score, 57);
}

// The record takes the stored tone and multiplier. The live tone of 0 does not reach it.
TEST_F(ComputeScoreFromState, TheStoredToneAndMultiplierAreRecordedNotTheLiveOnes) {
  k.settings.tone = 0;  // the tone prompt is open
  k.settings.spaceMultiplier = 7;
  k.settings.storedSpaceMultiplier = 3;
  const ScoreRecord record = ComputeScore(k);
  EXPECT_EQ(record.tone, 1100);
  EXPECT_EQ(record.spaceMultiplier, 3);
  EXPECT_EQ(record.score, 24);  // 171 / 7 = 24.4: the live multiplier divides the score
}

}  // namespace
}  // namespace keyfox

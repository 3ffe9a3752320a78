// The code copy analysis: the lesson's records listed with pauses, its runs and averages,
// the high-score lines, the missed characters and the test's own figures. The program
// state is driven directly on the headless host; every wait for a key is recorded with
// the screen as it stood, and answered.

#include "shell/top/screen_table.h"
#include "scoring/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "scoring/records/scores_file.h"
#include "scoring/score.h"
#include "shell/base/keyfox.h"
#include "support/score_records.h"
#include "support/scoring_example.h"
#include "support/expected_screens.h"
#include "support/screen_text.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::Row;
using testing::RowAt;
using testing::TestFolder;

using Rows = std::vector<std::string>;

ScoreRecord Earlier(std::int16_t lesson, std::int32_t score, std::int16_t percent = 85) {
  return testing::ScoreRecordOf({.lesson = lesson,
                                 .date = "03-01-96",
                                 .time = "09:30",
                                 .score = score,
                                 .percentCorrect = percent,
                                 .missed = "        "});
}

class Analysis : public ::testing::Test {
 protected:
  Analysis() {
    host.SetOnStarved([this] {
      pauses.push_back(Snapshot());
      host.QueueKey(Key::Char(' '));
    });
    // Lesson 5: RIGHT 3, WRONG 1, 40 characters in 7 seconds at the normal spacing.
    testing::SetScoringExample(k);
    k.test.missTally = {0, 2};
    k.screen.Color(7, 1);
  }

  Rows Snapshot() const { return testing::ScreenRows(k.screen); }

  void Seed(const std::vector<ScoreRecord>& records) {
    for (const auto& record : records) ScoresFileAppend().Write(record);
  }

  // What EndTest does once the test is over.
  ScoreRecord RecordAndAnalyse() {
    const ScoreRecord record = AppendScore(k);
    ShowAnalysis(k, record);
    return record;
  }

  static std::string At(const Rows& rows, int row) {
    return rows[static_cast<std::size_t>(row - 1)];
  }

  TestFolder folder{TestFolder::Data::kNone};
  HeadlessHost host;
  Keyfox k{host, KeyfoxTables()};
  std::vector<Rows> pauses;
};

TEST_F(Analysis, FirstTestOfALessonShowsTheWholeScreen) {
  RecordAndAnalyse();
  // One pause at the end of the listing, one for the return to the main screen.
  ASSERT_EQ(pauses.size(), 2u);
  Rows expected(kScreenRows, Row(""));
  expected[0] = RowAt(20, "********** CODE COPY ANALYSIS **********");
  expected[1] = RowAt(28, "EVALUATION FOR LESSON 5 ");
  expected[2] = RowAt(34, "AEHIMOSTUV045");
  expected[3] = Row(testing::kScoreHeaderRow);
  expected[4] = Row("  5   03-07-96     14:05      75.0      20       57     0.18       QZ      ");
  expected[24] = RowAt(25, "Press any key to scroll screen");
  EXPECT_EQ(pauses[0], expected);

  expected[5] = Row("LESSON 5 RAN 1 TIME WITH 57 AVERAGE SCORE WITH  75.00% AVERAGE CORRECT.");
  expected[6] = Row(testing::NewHighScoreLine(5));
  expected[7] = Row("YOUR OLD HI SCORE FOR LESSON 5 WAS 0 ");
  expected[8] = Row("YOUR NEW HI SCORE FOR LESSON 5 IS 57 ");
  expected[9] = Row("YOU MISSED THE FOLLOWING CHARACTERS:  QZ");
  expected[10] = Row("Q 1 TIME  Z 3 TIMES  ");
  expected[11] = Row("YOU HAVE 75 % CORRECT ANSWERS AT 20 WORDS PER MINUTE");
  expected[12] = Row("SCORE ( BASED ON LEVEL OF DIFFICULTY ) = 57 ");
  expected[13] = Row("AVERAGE RESPONSE TIME PER CHARACTER = 0.18 SECONDS");
  expected[24] = RowAt(19, testing::kReturnPrompt);
  EXPECT_EQ(pauses[1], expected);
  // The whole screen is the output area again.
  EXPECT_EQ(k.screen.ScrollTop(), 1);
  EXPECT_EQ(k.screen.ScrollBottom(), kScreenRows);
}

TEST_F(Analysis, OtherLessonsAreNeitherListedNorCounted) {
  Seed({Earlier(4, 500), Earlier(6, 900), Earlier(50, 7)});
  RecordAndAnalyse();
  const Rows& last = pauses.back();
  EXPECT_EQ(At(last, 5),
            Row("  5   03-07-96     14:05      75.0      20       57     0.18       QZ      "));
  EXPECT_EQ(At(last, 6),
            Row("LESSON 5 RAN 1 TIME WITH 57 AVERAGE SCORE WITH  75.00% AVERAGE CORRECT."));
  EXPECT_EQ(At(last, 8), Row("YOUR OLD HI SCORE FOR LESSON 5 WAS 0 "));
}

TEST_F(Analysis, AScoreEqualToTheBestIsANewHighScoreOverTheOneBeforeIt) {
  Seed({Earlier(5, 40), Earlier(5, 57), Earlier(7, 80), Earlier(5, 30)});
  RecordAndAnalyse();
  const Rows& last = pauses.back();
  EXPECT_EQ(At(last, 5),
            Row("  5   03-01-96     09:30      85.0      20       40     0.50              "));
  // Runs 4; (40 + 57 + 30 + 57) / 4 = 46; (85 x 3 + 75) / 4 = 82.5 percent.
  EXPECT_EQ(At(last, 9),
            Row("LESSON 5 RAN 4 TIMES WITH 46 AVERAGE SCORE WITH  82.50% AVERAGE CORRECT."));
  EXPECT_EQ(At(last, 10), Row(testing::NewHighScoreLine(5)));
  EXPECT_EQ(At(last, 11), Row("YOUR OLD HI SCORE FOR LESSON 5 WAS 40 "));
  EXPECT_EQ(At(last, 12), Row("YOUR NEW HI SCORE FOR LESSON 5 IS 57 "));
}

TEST_F(Analysis, AScoreBelowTheBestShowsNoHighScoreLines) {
  Seed({Earlier(5, 58)});
  RecordAndAnalyse();
  const Rows& last = pauses.back();
  EXPECT_EQ(At(last, 7),
            Row("LESSON 5 RAN 2 TIMES WITH 57 AVERAGE SCORE WITH  80.00% AVERAGE CORRECT."));
  EXPECT_EQ(At(last, 8), Row("YOU MISSED THE FOLLOWING CHARACTERS:  QZ"));
}

TEST_F(Analysis, NoMissesCongratulates) {
  k.test.missed.clear();
  k.test.missTally.clear();
  RecordAndAnalyse();
  EXPECT_EQ(At(pauses.back(), 10), Row(testing::kAllCorrect));
  EXPECT_EQ(At(pauses.back(), 11), Row("YOU HAVE 75 % CORRECT ANSWERS AT 20 WORDS PER MINUTE"));
}

TEST_F(Analysis, MissedItemsStartANewLineOnceTheCursorIsBeyondColumn66) {
  struct Case {
    std::string missed;
    std::vector<int> tallies;
    std::string firstRow;
    std::string secondRow;
  };
  const Case cases[] = {
      // After F the cursor stands at column 66: G still joins the row; H does not.
      {"ABCDEFGH",
       {1, 1, 1, 1, 1, 0, 1, 1},
       "A 2 TIMES  B 2 TIMES  C 2 TIMES  D 2 TIMES  E 2 TIMES  F 1 TIME  G 2 TIMES  ",
       "H 2 TIMES  "},
      // After F the cursor stands at column 67: G starts the next row.
      {"ABCDEFG",
       {1, 1, 1, 1, 1, 1, 1},
       "A 2 TIMES  B 2 TIMES  C 2 TIMES  D 2 TIMES  E 2 TIMES  F 2 TIMES  ",
       "G 2 TIMES  "},
      {"Q", {11}, "Q 12 TIMES  ", ""},
  };
  for (const Case& c : cases) {
    pauses.clear();
    std::filesystem::remove(folder.Path() / "Scores");
    k.test.missed = c.missed;
    k.test.missTally = c.tallies;
    RecordAndAnalyse();
    const Rows& last = pauses.back();
    EXPECT_EQ(At(last, 10), Row("YOU MISSED THE FOLLOWING CHARACTERS:  " + c.missed)) << c.missed;
    EXPECT_EQ(At(last, 11), Row(c.firstRow)) << c.missed;
    if (!c.secondRow.empty()) {
      EXPECT_EQ(At(last, 12), Row(c.secondRow)) << c.missed;
    }
    EXPECT_EQ(At(last, c.secondRow.empty() ? 12 : 13),
              Row("YOU HAVE 75 % CORRECT ANSWERS AT 20 WORDS PER MINUTE"))
        << c.missed;
  }
}

TEST_F(Analysis, ThePracticeLessonNumberHeadsTheScreen) {
  k.test.practiceTest = true;
  k.test.characterSet = "ABCDE";
  Seed({Earlier(32, 10), Earlier(31, 10)});
  const ScoreRecord record = RecordAndAnalyse();
  EXPECT_EQ(record.lesson, 32);
  EXPECT_EQ(At(pauses.back(), 2), RowAt(28, "EVALUATION FOR LESSON 32 "));
  EXPECT_EQ(At(pauses.back(), 7),
            Row("LESSON 32 RAN 2 TIMES WITH 33 AVERAGE SCORE WITH  80.00% AVERAGE CORRECT."));
}

// Rows 5 to 24 show 19 lines (the line end after the last one takes a fresh row): the
// listing pauses for a key after every 19 lines of the lesson, and once at its end.
TEST_F(Analysis, TheListingPausesEvery19Lines) {
  struct Case {
    int earlierRecords;  // the record just written is listed too
    std::size_t pauses;  // the final prompt's included
  };
  const Case cases[] = {{0, 2}, {17, 2}, {18, 3}, {19, 3}, {36, 3}, {37, 4}, {38, 4}};
  for (const Case& c : cases) {
    pauses.clear();
    std::filesystem::remove(folder.Path() / "Scores");
    std::vector<ScoreRecord> records;
    for (int n = 1; n <= c.earlierRecords; ++n) {
      records.push_back(Earlier(5, 1000 + n));
      records.push_back(Earlier(6, 1));  // not counted towards the 19
    }
    Seed(records);
    RecordAndAnalyse();
    EXPECT_EQ(pauses.size(), c.pauses) << c.earlierRecords;
  }
}

TEST_F(Analysis, NoListedLineScrollsAwayBeforeAPause) {
  std::vector<ScoreRecord> records;
  for (int n = 1; n <= 25; ++n) records.push_back(Earlier(5, 1000 + n));
  Seed(records);
  RecordAndAnalyse();
  ASSERT_EQ(pauses.size(), 3u);
  // The first 19 lines fill rows 5 to 23; row 24 waits empty for the next one.
  const Rows& first = pauses[0];
  for (int n = 1; n <= 19; ++n) {
    EXPECT_EQ(At(first, 4 + n), Row(ScoreLine(Earlier(5, 1000 + n)))) << n;
  }
  EXPECT_EQ(At(first, 24), Row(""));
  // The title rows and the prompt stay where they are.
  EXPECT_EQ(At(first, 4), Row(testing::kScoreHeaderRow));
  EXPECT_EQ(At(first, 25), RowAt(25, "Press any key to scroll screen"));
  // At the end of the listing the rest, down to the record just written, is in view.
  const Rows& second = pauses[1];
  for (int n = 20; n <= 25; ++n) {
    EXPECT_EQ(At(second, n - 3), Row(ScoreLine(Earlier(5, 1000 + n)))) << n;
  }
  EXPECT_EQ(At(second, 23),
            Row("  5   03-07-96     14:05      75.0      20       57     0.18       QZ      "));
  EXPECT_EQ(At(second, 24), Row(""));
}

// A long list of missed characters makes the lines after the listing more than the band
// shows: they pause as well, and every one of them is seen.
TEST_F(Analysis, TheLinesAfterTheListingPauseBeforeOneScrollsAway) {
  std::string missed;
  for (char c = '!'; missed.size() < 76; ++c) missed.push_back(c);
  k.test.missed = missed;
  k.test.missTally.assign(missed.size(), 1);
  RecordAndAnalyse();
  // The end of the listing, the pause inside the lines after it, the final prompt.
  ASSERT_EQ(pauses.size(), 3u);
  std::vector<std::string> after{
      Row("LESSON 5 RAN 1 TIME WITH 57 AVERAGE SCORE WITH  75.00% AVERAGE CORRECT."),
      Row("CONGRADULATIONS, YOU HAVE A NEW HIGH SCORE FOR LESSON 5 !"),
      Row("YOUR OLD HI SCORE FOR LESSON 5 WAS 0 "),
      Row("YOUR NEW HI SCORE FOR LESSON 5 IS 57 "),
      Row("YOU MISSED THE FOLLOWING CHARACTERS:  "),
      Row(missed)};
  // Six items to a row: after the sixth the cursor stands beyond column 66.
  for (std::size_t first = 0; first < missed.size(); first += 6) {
    std::string items;
    for (std::size_t i = first; i < std::min(first + 6, missed.size()); ++i) {
      items += std::string(1, missed[i]) + " 2 TIMES  ";
    }
    after.push_back(Row(items));
  }
  after.push_back(Row("YOU HAVE 75 % CORRECT ANSWERS AT 20 WORDS PER MINUTE"));
  after.push_back(Row("SCORE ( BASED ON LEVEL OF DIFFICULTY ) = 57 "));
  after.push_back(Row("AVERAGE RESPONSE TIME PER CHARACTER = 0.18 SECONDS"));
  // What rows 5 to 24 showed at the two later pauses.
  std::vector<std::string> seen;
  for (std::size_t pause = 1; pause < pauses.size(); ++pause) {
    for (int row = 5; row <= 24; ++row) seen.push_back(At(pauses[pause], row));
  }
  for (const std::string& line : after) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), line), seen.end()) << line;
  }
}

TEST_F(Analysis, DamagedRecordsAreListedWithoutCrashing) {
  // A nonsense record of lesson 5 (a huge score, a NaN time) and a tail shorter than a record.
  ScoreRecord nonsense = Earlier(5, 2147483647, 9999);
  nonsense.secondsPerCharacter = std::numeric_limits<float>::quiet_NaN();
  nonsense.date = std::string(
      "\0\xFF\x01"
      "abcde",
      8);
  Seed({nonsense});
  folder.Write("Scores", folder.Read("Scores") + std::string(40, '\x05'));
  RecordAndAnalyse();
  const Rows& last = pauses.back();
  EXPECT_EQ(At(last, 5).substr(0, 3), "  5");
  EXPECT_NE(At(last, 5).find("%2147483647"), std::string::npos);
  // Its line is wider than the screen and goes on on the next row.
  EXPECT_EQ(At(last, 7),
            Row("  5   03-07-96     14:05      75.0      20       57     0.18       QZ      "));
  EXPECT_EQ(At(last, 8).substr(0, 20), "LESSON 5 RAN 2 TIMES");
  // The summed score does not wrap round: (2147483647 + 57) / 2.
  EXPECT_NE(At(last, 8).find(" 1073741852 "), std::string::npos);
}

TEST(ListLessonScores, AnEmptyFileListsNothingAndDoesNotWait) {
  TestFolder folder(TestFolder::Data::kNone);
  HeadlessHost host;  // no keys: a wait would end the test with OutOfInput
  Keyfox k{host, KeyfoxTables()};
  const LessonTotals totals = ListLessonScores(k, 5);
  EXPECT_EQ(totals.runs, 0);
  EXPECT_EQ(totals.highScore, 0);
}

}  // namespace
}  // namespace keyfox

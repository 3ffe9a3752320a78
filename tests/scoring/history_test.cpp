// The past test scores on F2 (the listing with its pauses, the averages page) and the
// erasing of all scores on F3, driven through the runner session from the main menu.

#include "scoring/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "scoring/records/scores_file.h"
#include "scoring/scores_file_wait.h"
#include "shell/top/main_menu.h"
#include "support/held_lock.h"
#include "support/program_test.h"
#include "support/score_records.h"

namespace keyfox {
namespace {

using testing::kReturnPrompt;
using testing::Row;
using testing::RowAt;
using testing::RowList;

constexpr std::string_view kTitle =
    "************************ PAST TEST SCORES ***********************";
constexpr std::string_view kScrollPrompt = "Press any key to scroll screen";
constexpr std::string_view kDamagedEnd =
    "The scores file ends with a damaged record, which is left out.";
constexpr std::string_view kQuestion =
    "ARE YOU SURE THAT YOU WANT TO ERASE ALL SCORES ( Y OR N )? ";

ScoreRecord Record(std::int16_t lesson, std::int32_t score, std::int16_t percent = 80,
                   std::int16_t wpm = 20) {
  return testing::ScoreRecordOf({.lesson = lesson,
                                 .date = "03-01-96",
                                 .time = "09:30",
                                 .score = score,
                                 .percentCorrect = percent,
                                 .wpm = wpm});
}

class PastScores : public testing::ProgramTest {
 protected:
  // The records go into the scores file, and the program starts afresh and waits on the
  // main menu.
  void Start(const std::vector<ScoreRecord>& records = {}) {
    Restart([&] {
      if (records.empty()) return;
      for (const auto& record : records) ScoresFileAppend().Write(record);
    });
    ToMainMenu();
  }
  bool OnMainMenu() const {
    return State().navState == nav::kMain && Rows() == testing::MainMenuRows();
  }
  std::string ScoresBytes() const { return folder.Read("Scores"); }
  bool ScoresExist() const { return std::filesystem::exists(folder.Path() / "Scores"); }

  // The page around the listing: the title, the column header (listing page only) and the
  // prompt at the foot.
  static RowList Page(bool withHeader) {
    RowList rows(kScreenRows, Row(""));
    rows[0] = RowAt(8, kTitle);
    if (withHeader) rows[1] = Row(testing::kScoreHeaderRow);
    rows[24] = RowAt(25, kScrollPrompt);
    return rows;
  }
  // RowList 3 onwards of the page show these lines.
  static RowList WithLines(RowList rows, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) rows[2 + i] = Row(lines[i]);
    return rows;
  }
};

TEST_F(PastScores, FortyFiveRecordsList21APause21APause3AndAPauseThenTheAverages) {
  std::vector<ScoreRecord> records;
  std::vector<std::string> lines;
  for (int n = 1; n <= 45; ++n) {
    records.push_back(Record(5, n));
    lines.push_back(ScoreLine(records.back()));
  }
  Start(records);
  Run("key F2");
  const auto linesFrom = [&](int first, int last) {
    return std::vector<std::string>(lines.begin() + first - 1, lines.begin() + last);
  };
  // RowList 3 to 24 scroll; after 21 lines row 24 waits empty for the next one.
  EXPECT_EQ(Rows(), WithLines(Page(true), linesFrom(1, 21)));
  Run("key Space");
  EXPECT_EQ(Rows(), WithLines(Page(true), linesFrom(22, 42)));
  Run("key Space");
  EXPECT_EQ(Rows(), WithLines(Page(true), linesFrom(25, 45)));
  Run("key Space");
  RowList averages =
      WithLines(Page(false),
                {
                    "Your average score for all levels is 23 ",
                    "Your average % correct for all levels is  80.00%",
                    "Your average WPM for all levels is 20.00",
                    "Lesson # 5 ran 45 times with  23 average score with  80.00% average correct.",
                });
  averages[24] = RowAt(19, kReturnPrompt);
  EXPECT_EQ(Rows(), averages);
  EXPECT_EQ(sim->Command("cursor"), "25 61 visible 1 8");
  Run("key Space");
  EXPECT_TRUE(OnMainMenu());
}

struct AveragesCase {
  const char* name;
  std::vector<ScoreRecord> records;
  std::vector<std::string> lines;  // rows 3 onwards of the averages page
};

TEST_F(PastScores, TheAveragesPage) {
  const AveragesCase cases[] = {
      {"a lesson run once shows time, twice times; lessons come in increasing order; the "
       "per-lesson score is truncated, the all-levels one keeps its fraction; lessons above 65 "
       "and below 1 count for all levels only",
       {Record(3, 57, 85, 20), Record(70, 1, 0, 5), Record(1, 10, 100, 25), Record(3, 58, 86, 20),
        Record(0, 0, 60, 10)},
       {"Your average score for all levels is 25.2 ",
        "Your average % correct for all levels is  66.20%",
        "Your average WPM for all levels is 16.00",
        "Lesson # 1 ran 1 time with  10 average score with 100.00% average correct.",
        "Lesson # 3 ran 2 times with  57 average score with  85.50% average correct."}},
      {"the all-levels average in double precision, 16 digits",
       {Record(65, 100, 33, 20), Record(65, 0, 33, 20), Record(65, 0, 34, 21)},
       {"Your average score for all levels is 33.33333333333334 ",
        "Your average % correct for all levels is  33.33%",
        "Your average WPM for all levels is 20.33",
        "Lesson # 65 ran 3 times with  33 average score with  33.33% average correct."}},
      {"an average below 1 has no 0 before the point; a negative one truncates towards zero",
       {Record(2, -5), Record(2, -6), Record(9, 12)},
       {"Your average score for all levels is .3333333333333333 ",
        "Your average % correct for all levels is  80.00%",
        "Your average WPM for all levels is 20.00",
        "Lesson # 2 ran 2 times with -5 average score with  80.00% average correct.",
        "Lesson # 9 ran 1 time with  12 average score with  80.00% average correct."}},
      {"records whose scores are all 0 still have their averages",
       {Record(4, 0, 50, 10), Record(5, 0, 0, 15)},
       {"Your average score for all levels is 0 ",
        "Your average % correct for all levels is  25.00%",
        "Your average WPM for all levels is 12.50",
        "Lesson # 4 ran 1 time with  0 average score with  50.00% average correct.",
        "Lesson # 5 ran 1 time with  0 average score with   0.00% average correct."}},
      {"so do scores that add up to 0",
       {Record(4, 7), Record(5, -7)},
       {"Your average score for all levels is 0 ",
        "Your average % correct for all levels is  80.00%",
        "Your average WPM for all levels is 20.00",
        "Lesson # 4 ran 1 time with  7 average score with  80.00% average correct.",
        "Lesson # 5 ran 1 time with -7 average score with  80.00% average correct."}},
  };
  for (const AveragesCase& c : cases) {
    std::filesystem::remove(folder.Path() / "Scores");
    Start(c.records);
    Run("key F2");
    // The listing shows every record, the ones without averages too.
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      EXPECT_EQ(At(3 + static_cast<int>(i)), Row(ScoreLine(c.records[i]))) << c.name;
    }
    Run("key Space");
    RowList expected = WithLines(Page(false), c.lines);
    expected[24] = RowAt(19, kReturnPrompt);
    EXPECT_EQ(Rows(), expected) << c.name;
  }
}

std::string LessonLine(int lesson, int score) {
  return "Lesson # " + std::to_string(lesson) + " ran 1 time with  " + std::to_string(score) +
         " average score with  80.00% average correct.";
}

// The band shows 21 lines. The three lines for all levels take the first of them, so the
// first page holds 18 lesson lines: none scrolls away before it was seen.
TEST_F(PastScores, TheLinesForAllLevelsCountTowardsTheFirstPause) {
  struct Case {
    int lessons;               // lessons 1 to n, one record each, scores 101 onwards
    std::string averageScore;  // of all levels
  };
  const Case cases[] = {{19, "110 "}, {23, "112 "}, {40, "120.5 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lessons);
    std::filesystem::remove(folder.Path() / "Scores");
    std::vector<ScoreRecord> records;
    for (int lesson = 1; lesson <= c.lessons; ++lesson) {
      records.push_back(Record(static_cast<std::int16_t>(lesson), 100 + lesson));
    }
    Start(records);
    Run("key F2");
    // The listing's pauses: after every 21 lines and at its end.
    for (int pause = 0; pause <= c.lessons / 21; ++pause) Run("key Space");
    std::vector<std::string> firstPage{"Your average score for all levels is " + c.averageScore,
                                       "Your average % correct for all levels is  80.00%",
                                       "Your average WPM for all levels is 20.00"};
    for (int lesson = 1; lesson <= 18; ++lesson) {
      firstPage.push_back(LessonLine(lesson, 100 + lesson));
    }
    EXPECT_EQ(Rows(), WithLines(Page(false), firstPage));
    // Each later page is cleared and holds 21 lesson lines.
    for (int first = 19; first <= c.lessons; first += 21) {
      Run("key Space");
      std::vector<std::string> page;
      for (int lesson = first; lesson <= std::min(c.lessons, first + 20); ++lesson) {
        page.push_back(LessonLine(lesson, 100 + lesson));
      }
      RowList expected = WithLines(Page(false), page);
      if (first + 20 >= c.lessons) expected[24] = RowAt(19, kReturnPrompt);
      EXPECT_EQ(Rows(), expected) << "page from lesson " << first;
    }
    Run("key Space");
    EXPECT_TRUE(OnMainMenu());
  }
}

// A lesson line of a two-digit lesson with a six-digit average is 81 characters: its
// last item moves to a row of its own. The pauses count rows, so each line is seen whole
// at some pause and none scrolls away.
TEST_F(PastScores, AveragesLinesThatTakeTwoRowsAreAllSeen) {
  constexpr int kLessons = 20;
  constexpr int kRunsEach = 12;
  std::vector<ScoreRecord> records;
  for (int lesson = 1; lesson <= kLessons; ++lesson) {
    for (int run = 0; run < kRunsEach; ++run) {
      records.push_back(Record(static_cast<std::int16_t>(lesson), 181818));
    }
  }
  Start(records);
  Run("key F2");
  // The listing's pauses: after every 21 lines and at its end.
  for (int pause = 0; pause <= kLessons * kRunsEach / 21; ++pause) Run("key Space");
  constexpr std::string_view kLastItem = "% average correct.";
  const auto lessonRows = [&](int lesson) {
    const std::string line = "Lesson # " + std::to_string(lesson) +
                             " ran 12 times with  181818 average score with  80.00" +
                             std::string(kLastItem);
    if (line.size() <= static_cast<std::size_t>(kScreenCols)) return std::vector{line};
    return std::vector{line.substr(0, line.size() - kLastItem.size()), std::string(kLastItem)};
  };
  const auto rowsOfLessons = [&](std::vector<std::string> rows, int first, int last) {
    for (int lesson = first; lesson <= last; ++lesson) {
      for (const std::string& row : lessonRows(lesson)) rows.push_back(row);
    }
    return rows;
  };
  // Lessons 1 to 9 take a row each, 10 to 13 two: 20 rows, and lesson 14 would push the
  // first one out.
  const std::vector<std::string> firstPage =
      rowsOfLessons({"Your average score for all levels is 181818 ",
                     "Your average % correct for all levels is  80.00%",
                     "Your average WPM for all levels is 20.00"},
                    1, 13);
  EXPECT_EQ(Rows(), WithLines(Page(false), firstPage));
  Run("key Space");
  RowList secondPage = WithLines(Page(false), rowsOfLessons({}, 14, kLessons));
  secondPage[24] = RowAt(19, kReturnPrompt);
  EXPECT_EQ(Rows(), secondPage);
  Run("key Space");
  EXPECT_TRUE(OnMainMenu());
}

TEST_F(PastScores, WithoutAScoresFileNothingIsListedAndTheFileIsCreatedEmpty) {
  Start();
  Run("key F2");
  // No records: no pause before the averages page.
  RowList expected = WithLines(Page(false), {"No scores have been recorded yet."});
  expected[24] = RowAt(19, kReturnPrompt);
  EXPECT_EQ(Rows(), expected);
  EXPECT_TRUE(ScoresExist());
  EXPECT_EQ(ScoresBytes(), "");
}

TEST_F(PastScores, ADamagedFileIsListedWithoutCrashingAndStaysAsItWas) {
  ScoreRecord nonsense = Record(5, std::numeric_limits<std::int32_t>::min(), -32768, 32767);
  nonsense.secondsPerCharacter = std::numeric_limits<float>::quiet_NaN();
  nonsense.date = std::string(
      "\0\xFF\x01"
      "abcde",
      8);
  ScoreRecord infinite = Record(-3, std::numeric_limits<std::int32_t>::max());
  infinite.secondsPerCharacter = std::numeric_limits<float>::infinity();
  ScoresFileAppend().Write(nonsense);
  ScoresFileAppend().Write(infinite);
  // An odd tail shorter than a record.
  folder.Write("Scores", ScoresBytes() + std::string(7, '\x05'));
  const std::string before = ScoresBytes();
  Start();
  Run("key F2");
  EXPECT_EQ(At(3).substr(0, 3), "  5");
  EXPECT_NE(At(3).find("%-2147483648"), std::string::npos);
  Run("key Space");
  // (-2147483648 + 2147483647) / 2 without wrapping round; the minus sign stands where a
  // padded number has its leading blank.
  EXPECT_EQ(At(3), Row("Your average score for all levels is-.5 "));
  EXPECT_EQ(At(6).substr(0, 28), "Lesson # 5 ran 1 time with -");
  Run("key Space");
  EXPECT_TRUE(OnMainMenu());
  EXPECT_EQ(ScoresBytes(), before);
}

TEST_F(PastScores, AFileShorterThanARecordHasNoScoresAndADamagedEnd) {
  folder.Write("Scores", std::string(71, 'x'));
  Start();
  Run("key F2");
  EXPECT_EQ(Rows(), WithLines(Page(true), {std::string(kDamagedEnd)}));
  Run("key Space");
  EXPECT_EQ(At(3), Row("No scores have been recorded yet."));
  EXPECT_EQ(ScoresBytes(), std::string(71, 'x'));
}

// What is left of a record written short (here its first 40 bytes: lesson 5, score 99) is
// no record: it is neither listed nor averaged, and the listing says once, after the
// records, that the file ends damaged. Listing changes nothing in the file.
TEST_F(PastScores, ADamagedEndIsSaidOnceAndIsNoRecord) {
  const std::vector<ScoreRecord> whole(25, Record(3, 50));
  const std::string fragment = testing::RecordBytes(Record(5, 99)).substr(0, 40);
  const std::string bytes = testing::ScoresFileBytes(whole) + fragment;
  folder.Write("Scores", bytes);
  Start();
  Run("key F2");
  const std::vector<std::string> lines(21, ScoreLine(whole[0]));
  EXPECT_EQ(Rows(), WithLines(Page(true), lines));
  Run("key Space");
  // The band scrolls on: the last 20 records and the word about the end.
  std::vector<std::string> rest(20, ScoreLine(whole[0]));
  rest.emplace_back(kDamagedEnd);
  EXPECT_EQ(Rows(), WithLines(Page(true), rest));
  Run("key Space");
  RowList averages =
      WithLines(Page(false), {"Your average score for all levels is 50 ",
                              "Your average % correct for all levels is  80.00%",
                              "Your average WPM for all levels is 20.00",
                              "Lesson # 3 ran 25 times with  50 average score with  80.00% "
                              "average correct."});
  averages[24] = RowAt(19, kReturnPrompt);
  EXPECT_EQ(Rows(), averages);
  EXPECT_EQ(ScoresBytes(), bytes);
}

TEST_F(PastScores, F2PressedDuringTheListingChangesNothing) {
  std::vector<ScoreRecord> records(30, Record(5, 50));
  Start(records);
  Run("key F2");
  const RowList paused = Rows();
  Run("key F2");
  EXPECT_EQ(Rows(), paused);
  Run("key Space");  // the listing goes on: the rest of the records and the final pause
  EXPECT_EQ(At(23), Row(ScoreLine(records.back())));
  Run("key Space");
  EXPECT_EQ(At(3), Row("Your average score for all levels is 50 "));
}

TEST_F(PastScores, F3DuringTheListingErasesTheScoresAndAbandonsTheListing) {
  Start(std::vector<ScoreRecord>(30, Record(5, 50)));
  Run("key F2");
  Run("key F3");
  // The question has the whole screen: nothing of the listing's page stays around it.
  RowList question(kScreenRows, Row(""));
  question[11] = RowAt(4, kQuestion);
  EXPECT_EQ(Rows(), question);
  Run("type y");
  Run("key Enter");
  EXPECT_EQ(At(14), RowAt(25, "SCORES ARE NOW BEING ERASED. Done"));
  EXPECT_FALSE(ScoresExist());
  Run("key Space");
  EXPECT_TRUE(OnMainMenu());
}

class EraseScores : public PastScores {};

TEST_F(EraseScores, OnlyYOrSmallYErases) {
  struct Case {
    const char* typed;  // then Enter
    bool erases;
  };
  const Case cases[] = {{"Y", true},  {"y", true}, {" y ", true}, {"YES", false}, {"yes", false},
                        {"N", false}, {"", false}, {"n", false},  {"yy", false},  {"Y Y", false}};
  for (const Case& c : cases) {
    std::filesystem::remove(folder.Path() / "Scores");
    Start({Record(5, 57), Record(6, 40)});
    const std::string before = ScoresBytes();
    Run("key F3");
    RowList question(kScreenRows, Row(""));
    question[11] = RowAt(4, kQuestion);
    EXPECT_EQ(Rows(), question) << c.typed;
    EXPECT_EQ(sim->Command("cursor"), "12 63 visible 1 8") << c.typed;
    if (*c.typed != '\0') Run(std::string("type ") + c.typed);
    EXPECT_EQ(At(12), RowAt(4, std::string(kQuestion) + c.typed)) << c.typed;
    Run("key Enter");
    if (c.erases) {
      RowList done = question;
      done[11] = RowAt(4, std::string(kQuestion) + c.typed);
      done[13] = RowAt(25, "SCORES ARE NOW BEING ERASED. Done");
      done[24] = RowAt(19, kReturnPrompt);
      EXPECT_EQ(Rows(), done) << c.typed;
      EXPECT_FALSE(ScoresExist()) << c.typed;
      Run("key Space");
    } else {
      EXPECT_EQ(ScoresBytes(), before) << c.typed;
    }
    EXPECT_TRUE(OnMainMenu()) << c.typed;
  }
}

TEST_F(EraseScores, BackspaceCorrectsTheAnswer) {
  Start({Record(5, 57)});
  Run("key F3");
  Run("type n");
  Run("key Backspace");
  EXPECT_EQ(At(12), RowAt(4, kQuestion));
  EXPECT_EQ(sim->Command("cursor"), "12 63 visible 1 8");
  // Keys that type nothing are not part of the answer.
  Run("key Left Esc F5 Tab");
  Run("type y");
  Run("key Enter");
  EXPECT_FALSE(ScoresExist());
}

TEST_F(EraseScores, WithoutAScoresFileYLeadsStraightBackToTheMainMenu) {
  Start();
  Run("key F3");
  Run("type y");
  Run("key Enter");
  // No " Done" and no closing prompt: the main menu at once, and no file made.
  EXPECT_TRUE(OnMainMenu());
  EXPECT_FALSE(ScoresExist());
}

// Another program holds the scores file's lock: the erase waits and says so, erases once
// the lock is let go, and when given up (time, Esc) says that nothing was erased.
TEST_F(EraseScores, ALockHeldByAnotherProgramIsWaitedForAndCanBeGivenUp) {
  struct Case {
    const char* name;
    const char* command;  // while the lock is held
    bool letGo;           // the lock is let go after it
  };
  const Case cases[] = {
      {"let go in time", "wait 3", true},
      {"the time runs out", "wait 6", false},
      {"Esc", "key Esc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder.Path() / "Scores");
    Start({Record(5, 57)});
    const std::string before = ScoresBytes();
    testing::HeldLock lock(folder.Path() / "Scores");
    ASSERT_TRUE(lock.Held());
    Run("key F3");
    Run("type y");
    Run("key Enter");
    EXPECT_FALSE(lock.LetGoByWatchdog()) << "the program waited for the lock in the kernel";
    EXPECT_EQ(At(14), RowAt(25, "SCORES ARE NOW BEING ERASED."));
    EXPECT_EQ(At(25), Row(kScoresFileInUseLine));
    Run(c.command);
    if (c.letGo) {
      lock.Release();
      Run("wait 1");
      EXPECT_EQ(At(14), RowAt(25, "SCORES ARE NOW BEING ERASED. Done"));
      EXPECT_EQ(At(25), RowAt(19, kReturnPrompt));
      EXPECT_FALSE(ScoresExist());
    } else {
      EXPECT_EQ(At(16), RowAt(4,
                              "The scores file is in use by another program: nothing was "
                              "erased."));
      EXPECT_EQ(At(25), RowAt(19, kReturnPrompt));
      EXPECT_EQ(ScoresBytes(), before);
    }
    Run("key Space");
    EXPECT_TRUE(OnMainMenu());
  }
}

TEST_F(EraseScores, F2AndF3AreLiveOnlyOnTheMainMenu) {
  Start({Record(5, 57)});
  Run("type 2");
  Run("type 1");  // send mode: F2 and F3 are off there and dropped
  const RowList sendMode = Rows();
  Run("key F2 F3");
  EXPECT_EQ(Rows(), sendMode);
  Run("key F12");
  EXPECT_TRUE(OnMainMenu());
  Run("key F2");
  EXPECT_EQ(At(1), RowAt(8, kTitle));
}

}  // namespace
}  // namespace keyfox

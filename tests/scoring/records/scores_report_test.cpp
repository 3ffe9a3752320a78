// The scores report: which records it keeps and why it leaves others out, the date rule,
// the lesson figures, the most-missed order, the charts' series, and the page as a whole
// read back from a small scores file, which it never changes.

#include "scoring/records/scores_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/work_folder.h"
#include "scoring/records/lesson_names.h"
#include "scoring/records/scores_file.h"
#include "scoring/records/scores_report_html.h"
#include "support/html_page.h"
#include "support/score_records.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::HtmlElement;
using testing::HtmlPage;
using testing::TestFolder;

// A quiet NaN used to damage `secondsPerCharacter`, so the checks see a time per character that is
// not a number and reject it with `kSeconds`.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Starts from the shared example record and overrides only lesson, date, time, score, percent and
// missed. `missed` goes through `FixedField` with `kScoreRecordMissedSize`, so the test record
// holds the field at the width the file stores.
ScoreRecord Record(std::int16_t lesson, std::string date, std::string time, std::int32_t score,
                   std::int16_t percent = 80, std::string missed = "") {
  return testing::ScoreRecordOf({.lesson = lesson,
                                 .date = std::move(date),
                                 .time = std::move(time),
                                 .score = score,
                                 .percentCorrect = percent,
                                 .missed = FixedField(missed, kScoreRecordMissedSize)});
}

// The bytes of a scores file holding these records, followed by `tail` unchanged. A tail shorter
// than a record makes a trailing partial record, which the command tests expect to be counted as
// one left-out record.
std::string FileBytes(const std::vector<ScoreRecord>& records, std::string_view tail = "") {
  return testing::ScoresFileBytes(records) + std::string(tail);
}

// Feeds the builder as a file read would: every record through `Add` in file order, then
// `SetTrailingBytes`, then `Finish` on the moved builder. Any non-zero `trailingBytes` counts as
// one partial record; `NothingRecordedSaysSo` expects a left-out count of 1 for 50 bytes.
ScoresReport ReportOf(const std::vector<ScoreRecord>& records, std::uint64_t trailingBytes = 0) {
  ScoresReportBuilder builder;
  for (const ScoreRecord& record : records) builder.Add(record);
  builder.SetTrailingBytes(trailingBytes);
  return std::move(builder).Finish();
}

// Renders the report and parses the HTML, so tests can query elements by id, class, tag or
// attribute.
HtmlPage PageOf(const ScoresReport& report) { return HtmlPage(RenderScoresReportHtml(report)); }

// Finds the table row whose `data-lesson` equals the lesson number, then the single cell of the
// given class inside it. When zero or several rows or cells match, it returns a readable message
// instead of calling `front()` on an empty result, so the mismatch shows in the `EXPECT_EQ`
// output.
std::string Cell(const HtmlPage& page, int lesson, std::string_view column) {
  const auto rows = page.Find([lesson](const HtmlElement& e) {
    return e.tag == "tr" && e.Attribute("data-lesson") == std::to_string(lesson);
  });
  if (rows.size() != 1) return "no single row for lesson " + std::to_string(lesson);
  const auto cells = HtmlPage(rows.front().inner).WithClass(column);
  return cells.size() == 1 ? cells.front().Text() : "no single cell " + std::string(column);
}

// Lists each series of the chart as "lesson:tests" in page order. A missing chart gives the single
// entry "no chart", which differs from a chart with no series; that one gives an empty vector, as
// `OneTestDrawsTheSpeedButNoLessonSeries` expects.
std::vector<std::string> SeriesLessons(const HtmlPage& page, std::string_view chartId) {
  std::vector<std::string> lessons;
  const auto chart = page.WithId(chartId);
  if (!chart) return {"no chart"};
  for (const HtmlElement& series : HtmlPage(chart->inner).WithClass("series")) {
    lessons.push_back(series.Attribute("data-lesson") + ":" + series.Attribute("data-tests"));
  }
  return lessons;
}

// Joins each bar's character and count, such as "Q3", in page order, so the comparison also checks
// the order.
std::vector<std::string> MissedBars(const HtmlPage& page) {
  std::vector<std::string> bars;
  for (const HtmlElement& bar : page.WithClass("bar"))
    bars.push_back(bar.Attribute("data-char") + bar.Attribute("data-count"));
  return bars;
}

// The `data-count` of the left-out line, or a message when the page has no such line.
std::string LeftOutCount(const HtmlPage& page) {
  const auto line = page.WithId("left-out");
  return line ? line->Attribute("data-count") : "no left-out line";
}

// --- dates, times and the checks of a record ----------------------------------------------

TEST(ScoresReportDates, TwoDigitYearsFrom1980To2079AndOnlyRealDates) {
  // `field` is the raw eight-character date field. `date` is the year-month-day text the page
  // shows, or nullopt when the field is not a real date.
  struct Case {
    std::string_view field;
    std::optional<std::string> date;  // as the page shows it
  };
  // The cases cover the century rule: 79 is read as 2079 and 80 as 1980. They cover leap years: 00
  // is leap because 2000 is, and 97 is not. They also cover zero months and days, months over 12,
  // days past the month's end, and separators other than dashes. Single digits padded with spaces
  // and NUL bytes are rejected too.
  const Case cases[] = {
      {"03-07-96", "1996-03-07"}, {"01-01-80", "1980-01-01"},
      {"12-31-79", "2079-12-31"}, {"12-31-99", "1999-12-31"},
      {"01-01-00", "2000-01-01"}, {"02-29-96", "1996-02-29"},
      {"02-29-00", "2000-02-29"}, {"02-29-97", std::nullopt},
      {"02-30-96", std::nullopt}, {"13-01-96", std::nullopt},
      {"00-10-96", std::nullopt}, {"04-31-96", std::nullopt},
      {"03-00-96", std::nullopt}, {"03/07/96", std::nullopt},
      {"3-7-96  ", std::nullopt}, {"0A-07-96", std::nullopt},
      {"00-00-00", std::nullopt}, {std::string_view("\0\0\0\0\0\0\0\0", 8), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto date = ParseRecordDate(c.field);
    // A rejected field stays nullopt and is never formatted. So one comparison of optional strings
    // checks both what is accepted and what is shown.
    EXPECT_EQ(date ? std::optional(FormatDate(*date)) : std::nullopt, c.date) << c.field;
  }
}

// A time is read as minutes since midnight; for example, 14 hours and 5 minutes gives 845.
TEST(ScoresReportDates, TimesOfDayOnly) {
  EXPECT_EQ(ParseRecordTime("00:00"), 0);
  EXPECT_EQ(ParseRecordTime("14:05"), 14 * 60 + 5);
  EXPECT_EQ(ParseRecordTime("23:59"), 23 * 60 + 59);
  // Hour 24 or more, minute 60 or more, a separator other than a colon, a one-digit hour and
  // non-digits are each rejected.
  for (const std::string_view bad : {"24:00", "12:60", "12-05", "1:05 ", "ab:cd"}) {
    EXPECT_EQ(ParseRecordTime(bad), std::nullopt) << bad;
  }
}

TEST(ScoresReportChecks, ImpossibleFieldsAreLeftOutWithTheirReason) {
  // `damage` is a plain function pointer; the captureless lambdas in the table convert to it.
  // `reason` is nullopt when the record must be kept.
  struct Case {
    std::string_view what;
    void (*damage)(ScoreRecord&);
    std::optional<RejectReason> reason;
  };
  // The boundaries are: percent 0 and 100 kept and anything outside rejected; seconds must be
  // finite and not negative; lessons 1 to `kHighestRecordedLesson` kept, with 0, negatives and one
  // past the top rejected; 0 WPM rejected; a negative score rejected.
  const Case cases[] = {
      {"a sound record", [](ScoreRecord&) {}, std::nullopt},
      {"0 percent", [](ScoreRecord& r) { r.percentCorrect = 0; }, std::nullopt},
      {"100 percent", [](ScoreRecord& r) { r.percentCorrect = 100; }, std::nullopt},
      {"101 percent", [](ScoreRecord& r) { r.percentCorrect = 101; }, RejectReason::kPercent},
      {"-1 percent", [](ScoreRecord& r) { r.percentCorrect = -1; }, RejectReason::kPercent},
      {"NaN seconds", [](ScoreRecord& r) { r.secondsPerCharacter = kNaN; }, RejectReason::kSeconds},
      {"infinite seconds", [](ScoreRecord& r) { r.secondsPerCharacter = INFINITY; },
       RejectReason::kSeconds},
      {"negative seconds", [](ScoreRecord& r) { r.secondsPerCharacter = -0.5f; },
       RejectReason::kSeconds},
      {"month 13", [](ScoreRecord& r) { r.date = "13-01-96"; }, RejectReason::kDate},
      {"30 February", [](ScoreRecord& r) { r.date = "02-30-96"; }, RejectReason::kDate},
      {"25 o'clock", [](ScoreRecord& r) { r.time = "25:00"; }, RejectReason::kTime},
      {"lesson 0", [](ScoreRecord& r) { r.lesson = 0; }, RejectReason::kLesson},
      {"lesson -3", [](ScoreRecord& r) { r.lesson = -3; }, RejectReason::kLesson},
      {"the largest practice set", [](ScoreRecord& r) { r.lesson = kHighestRecordedLesson; },
       std::nullopt},
      {"past the largest practice set",
       [](ScoreRecord& r) { r.lesson = kHighestRecordedLesson + 1; }, RejectReason::kLesson},
      {"0 WPM", [](ScoreRecord& r) { r.wpm = 0; }, RejectReason::kSpeed},
      {"a negative score", [](ScoreRecord& r) { r.score = -1; }, RejectReason::kScore},
  };
  // Each case starts from a fresh sound record, so exactly one field differs from a record that
  // passes.
  for (const Case& c : cases) {
    ScoreRecord record = Record(3, "03-07-96", "14:05", 57);
    c.damage(record);
    const auto checked = CheckRecord(record);
    // `CheckRecord` returns a variant. `get_if` gives the reason when the record is rejected and
    // null when it is kept.
    const auto* reason = std::get_if<RejectReason>(&checked);
    EXPECT_EQ(reason ? std::optional(*reason) : std::nullopt, c.reason) << c.what;
  }
}

// --- figures ---------------------------------------------------------------------------------

TEST(ScoresReportFigures, LessonTableAveragesBestAndLastInTimeOrder) {
  // Lesson 3's last record in the file is its earliest test; 70 is reached twice, first on
  // 8 March. Lesson 5 runs across the year rule: 1980 comes before 2079.
  const HtmlPage page = PageOf(ReportOf({
      Record(3, "03-07-96", "14:05", 50, 80),
      Record(3, "03-08-96", "09:00", 70, 90),
      Record(3, "03-09-96", "10:30", 70, 95),
      Record(3, "03-10-96", "11:00", 61, 85),
      Record(3, "03-01-96", "08:00", 49, 77),
      Record(5, "12-31-79", "23:59", 10, 50),
      Record(5, "01-01-80", "00:00", 20, 60),
  }));
  // Lesson 3 has five runs. Its scores 50+70+70+61+49 make 300, and 300 / 5 gives 60.0. Its
  // percents 80+90+95+85+77 make 427, which gives 85.4.
  EXPECT_EQ(Cell(page, 3, "runs"), "5");
  EXPECT_EQ(Cell(page, 3, "average-score"), "60.0");  // 300 / 5
  EXPECT_EQ(Cell(page, 3, "best-score"), "70");
  // Two runs tie at the best score of 70. The earlier of the two is shown, although both come
  // before the lesson's latest run.
  EXPECT_EQ(Cell(page, 3, "best-when"), "1996-03-08 09:00");
  // "Last" is the latest run in time, not the last record in the file; the file's last lesson 3
  // record is its earliest.
  EXPECT_EQ(Cell(page, 3, "last-score"), "61");
  EXPECT_EQ(Cell(page, 3, "last-when"), "1996-03-10 11:00");
  EXPECT_EQ(Cell(page, 3, "average-percent"), "85.4");  // 427 / 5
  EXPECT_EQ(Cell(page, 5, "best-score"), "20");
  EXPECT_EQ(Cell(page, 5, "best-when"), "1980-01-01 00:00");
  // Year 79 is read as 2079, after year 80 read as 1980. So lesson 5's last run is its score 10
  // and its best is 20, and (10 + 20) / 2 gives the average of 15.0.
  EXPECT_EQ(Cell(page, 5, "last-score"), "10");
  EXPECT_EQ(Cell(page, 5, "last-when"), "2079-12-31 23:59");
  EXPECT_EQ(Cell(page, 5, "average-score"), "15.0");
  const auto summary = page.WithId("summary");
  ASSERT_TRUE(summary);
  // The summary counts all seven kept tests across both lessons and spans the earliest to the
  // latest read date.
  EXPECT_EQ(summary->Text(), "7 tests in 2 lessons, from 1980-01-01 to 2079-12-31.");
  const auto yearRule = page.WithId("year-rule");
  ASSERT_TRUE(yearRule);
  EXPECT_NE(yearRule->Text().find("80 to 99 are read as 1980 to 1999, 00 to 79 as 2000 to 2079"),
            std::string::npos);
}

TEST(ScoresReportFigures, LessonsAreNamedAsTheProgramNumbersThem) {
  const HtmlPage page = PageOf(ReportOf({
      Record(1, "03-07-96", "14:05", 50),
      Record(27, "03-07-96", "14:06", 50),
      Record(32, "03-07-96", "14:07", 50),
      Record(40, "03-07-96", "14:08", 50),
      Record(64, "03-07-96", "14:09", 50),
      Record(70, "03-07-96", "14:10", 50),
  }));
  std::vector<std::string> names;
  // Each lesson row is headed by an element with `scope="row"`. Rows without one, such as the
  // header row, add no name.
  for (const HtmlElement& row : HtmlPage(page.WithId("lessons")->inner).WithTag("tr")) {
    const auto heading = HtmlPage(row.inner).Find(
        [](const HtmlElement& e) { return e.Attribute("scope") == "row"; });
    if (!heading.empty()) names.push_back(heading.front().Text());
  }
  // Word tests 40 and 64 are also practice sets: 40 - 27 gives 13 characters and 64 - 27 gives 37.
  // Lesson 70 is practice alone, with 43 characters.
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "Lesson #1 EISH5",
                "Special signals",
                "Practice, 5 characters",
                "Word test #40 AS AH AM AT IN EAT NOT MAT HAM TAN; or practice, 13 characters",
                "Word test #64 RANDOM WORDS TAKEN FROM ALL LISTS; or practice, 37 characters",
                "Practice, 43 characters",
            }));
}

TEST(ScoresReportFigures, LessonNamesCoverEveryRange) {
  struct Case {
    int lesson;
    LessonKind kind;
    std::string_view title;
    int sharedWithPracticeOf;
  };
  // The ranges are: 1 to 26 lessons, 27 special signals and 28 to 37 practice of lesson minus 27
  // characters. Then come 38 to 64 word tests, each shared with practice of lesson minus 27. From
  // 65 up is practice again. Lesson 0 is `kUnknown`, yet it is still titled as a lesson number.
  const Case cases[] = {
      {1, LessonKind::kLesson, "Lesson #1", 0},
      {26, LessonKind::kLesson, "Lesson #26", 0},
      {27, LessonKind::kSpecialSignals, "Special signals", 0},
      {28, LessonKind::kPractice, "Practice, 1 character", 0},
      {37, LessonKind::kPractice, "Practice, 10 characters", 0},
      {38, LessonKind::kWordTest, "Word test #38", 11},
      {64, LessonKind::kWordTest, "Word test #64", 37},
      {65, LessonKind::kPractice, "Practice, 38 characters", 0},
      {kHighestRecordedLesson, LessonKind::kPractice, "Practice, 255 characters", 0},
      {0, LessonKind::kUnknown, "Lesson #0", 0},
  };
  for (const Case& c : cases) {
    const LessonName name = NameOfLesson(c.lesson);
    EXPECT_EQ(name.kind, c.kind) << c.lesson;
    EXPECT_EQ(name.title, c.title) << c.lesson;
    EXPECT_EQ(name.sharedWithPracticeOf, c.sharedWithPracticeOf) << c.lesson;
  }
  // `detail` holds the word list of a word test or the characters a lesson adds; the quote marks
  // of lesson 16 are part of the text.
  EXPECT_EQ(NameOfLesson(38).detail, "IS HE TIE SET SHE HIS HIT SIT TEE SEE");
  EXPECT_EQ(NameOfLesson(63).detail,
            "FILTER ENERGY DRIVER CHARGE BYPASS AMPERE COUPLE DEGREE DIPOLE CRYSTAL");
  EXPECT_EQ(NameOfLesson(16).detail, "PUNCTUATION MARKS ;:'\"");
}

TEST(ScoresReportFigures, MostMissedByTestsThenByCharacterCode) {
  // Z and Q are each missed in three tests (Q twice in one field counts once), then the
  // marks that need escaping once each, in the order of their codes.
  const HtmlPage page = PageOf(ReportOf({
      Record(3, "03-07-96", "14:05", 50, 80, "QZ"),
      Record(3, "03-07-96", "14:06", 50, 80, "Z<Q"),
      Record(3, "03-07-96", "14:07", 50, 80, "Z&\"QQ"),
      Record(3, "03-07-96", "14:08", 50, 80, ""),
      Record(3, "13-07-96", "14:09", 50, 80, "XXXX"),  // left out: its misses do not count
      Record(3, "03-07-96", "14:10", 50, 80, std::string("\x82", 1)),
  }));
  // Bars are ordered by the number of tests that missed a character, not by how often it appears;
  // the repeated Q in one field counts once. Ties are ordered by character code: '"' (34) before
  // '&' (38) before '<' (60), and Q before Z. The byte above 127 sorts last. The rejected record
  // with month 13 adds no X, and the empty field adds no bar.
  EXPECT_EQ(MissedBars(page), (std::vector<std::string>{"Q3", "Z3", "\"1", "&1", "<1", "\u00e91"}));
}

TEST(ScoresReportFigures, TextFromTheFileIsEscaped) {
  const std::string html =
      RenderScoresReportHtml(ReportOf({Record(3, "03-07-96", "14:05", 50, 80, "<&\"'>")}));
  // The raw characters must not appear inside attributes. '<' appears escaped as `&lt;` in
  // `data-char`, and '&' appears as `&amp;` in the bar's SVG text.
  EXPECT_EQ(html.find("data-char=\"<\""), std::string::npos);
  EXPECT_EQ(html.find("data-char=\"\"\""), std::string::npos);
  EXPECT_NE(html.find("data-char=\"&lt;\""), std::string::npos);
  EXPECT_NE(html.find(">&amp;</text>"), std::string::npos);
  // One page, nothing to fetch: no scripts, no links, no addresses.
  for (const std::string_view fetch :
       {"<script", "<link", "src=", "href=", "url(", "@import", "http"}) {
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  }
}

TEST(ScoresReportFigures, SeriesOnlyForLessonsWithTwoOrMoreRuns) {
  const HtmlPage page = PageOf(ReportOf({
      Record(3, "03-07-96", "14:05", 50),
      Record(7, "03-07-96", "15:05", 50),
      Record(3, "03-08-96", "14:05", 60),
      Record(40, "03-09-96", "14:05", 50),
      Record(40, "03-10-96", "14:05", 50),
      Record(40, "03-11-96", "14:05", 50),
  }));
  // Lesson 3 has two runs and lesson 40 has three, so each gets a series. Lesson 7 has one run and
  // gets none, though its table row still shows 1 run. Both lesson charts list their series in the
  // same lesson order.
  EXPECT_EQ(SeriesLessons(page, "chart-score"), (std::vector<std::string>{"3:2", "40:3"}));
  EXPECT_EQ(SeriesLessons(page, "chart-percent"), (std::vector<std::string>{"3:2", "40:3"}));
  // The stored speed, and its PARIS character and effective speeds.
  EXPECT_EQ(SeriesLessons(page, "chart-wpm"), (std::vector<std::string>{"0:6", "0:6", "0:6"}));
  EXPECT_EQ(Cell(page, 7, "runs"), "1");
}

TEST(ScoresReportFigures, SpeedsAreGivenInParisTermsForEverySettingUsed) {
  auto test = [](int wpm, int multiplier, std::string time) {
    ScoreRecord record = Record(3, "03-07-96", std::move(time), 50);
    record.wpm = static_cast<std::int16_t>(wpm);
    record.spaceMultiplier = static_cast<std::int16_t>(multiplier);
    return record;
  };
  // A multiplier below 1 is sent as 1, and counted with it.
  const HtmlPage page =
      PageOf(ReportOf({test(20, 3, "14:05"), test(13, 1, "14:06"), test(20, 3, "14:07"),
                       test(13, 0, "14:08"), test(20, 6, "14:09")}));
  std::vector<std::string> rows;
  for (const HtmlElement& row : page.Find([](const HtmlElement& e) {
         return e.tag == "tr" && !e.Attribute("data-wpm").empty();
       })) {
    const HtmlPage cells(row.inner);
    rows.push_back(row.Attribute("data-wpm") + "/" + row.Attribute("data-space") + ": " +
                   cells.WithClass("tests").front().Text() + " tests, " +
                   cells.WithClass("paris-characters").front().Text() + " and " +
                   cells.WithClass("paris-effective").front().Text());
  }
  // The rows come in ascending speed, then multiplier. The third group keeps the plain "1 tests".
  EXPECT_EQ(rows, (std::vector<std::string>{"13/1: 2 tests, 15.6 and 17.0",
                                            "20/3: 2 tests, 24.0 and 21.5",
                                            "20/6: 1 tests, 24.0 and 16.9"}));
  // The speed chart covers all five tests, whatever their setting.
  EXPECT_EQ(SeriesLessons(page, "chart-wpm"), (std::vector<std::string>{"0:5", "0:5", "0:5"}));
}

TEST(ScoresReportFigures, LeftOutRecordsAreCountedUnderTheCharts) {
  const ScoreRecord sound = Record(3, "03-07-96", "14:05", 50);
  ScoreRecord noNumber = sound;
  noNumber.secondsPerCharacter = kNaN;
  ScoreRecord tooMany = sound;
  tooMany.percentCorrect = 101;
  ScoreRecord month13 = sound;
  month13.date = "13-07-96";
  ScoreRecord february30 = sound;
  february30.date = "02-30-96";
  const HtmlPage page =
      PageOf(ReportOf({sound, noNumber, tooMany, month13, february30, sound}, 10));
  // Five are left out: two bad dates, one percent of 101 and one NaN, which make four, plus the 10
  // trailing bytes as one partial record. Only the two sound copies count as runs.
  EXPECT_EQ(LeftOutCount(page), "5");
  EXPECT_EQ(Cell(page, 3, "runs"), "2");
  const auto line = page.WithId("left-out");
  ASSERT_TRUE(line);
  EXPECT_EQ(
      line->Text(),
      "5 records left out as damaged: 2 with a date that is not a date, 1 with a percentage outside 0-100, "
      "1 with a time per character that is not a number and a partial record of 10 bytes at the end of the "
      "file.");
  // The line comes after the last chart.
  const std::string html = RenderScoresReportHtml(ReportOf({sound, noNumber, sound}));
  // The position of the left-out line's id must come after the position of the missed-characters
  // chart's id in the HTML text.
  EXPECT_LT(html.find("id=\"chart-missed\""), html.find("id=\"left-out\""));
}

TEST(ScoresReportFigures, NothingRecordedSaysSo) {
  // With no records, a page still comes out without charts or a lesson table. Even 50 trailing
  // bytes alone count as one left-out record.
  for (const std::uint64_t trailing : {0, 50}) {
    const HtmlPage page = PageOf(ReportOf({}, trailing));
    const auto none = page.WithId("no-scores");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Text(), "No scores have been recorded yet.");
    EXPECT_FALSE(page.WithId("chart-score"));
    EXPECT_FALSE(page.WithId("lessons"));
    EXPECT_EQ(LeftOutCount(page), trailing == 0 ? "0" : "1");
  }
}

TEST(ScoresReportFigures, OneTestDrawsTheSpeedButNoLessonSeries) {
  // A single test draws the speed chart and a missed bar, but no lesson series, because series
  // need two runs.
  const HtmlPage page = PageOf(ReportOf({Record(3, "03-07-96", "14:05", 50, 80, "Q")}));
  EXPECT_TRUE(SeriesLessons(page, "chart-score").empty());
  EXPECT_EQ(SeriesLessons(page, "chart-wpm"), (std::vector<std::string>{"0:1", "0:1", "0:1"}));
  EXPECT_EQ(MissedBars(page), (std::vector<std::string>{"Q1"}));
}

// --- chart arithmetic ----------------------------------------------------------------------

TEST(ScoresReportCharts, AxisCeilingsAndTickSteps) {
  // A ceiling is the smallest of 1, 2, 2.5 or 5 times a power of ten that is at or above the
  // value, and it is never below 1. For example, 201 goes to 250 and 251 goes to 500.
  const std::pair<double, double> ceilings[] = {
      {0, 1},    {0.4, 1},   {1, 1},     {1.5, 2},   {2.2, 2.5},  {3, 5},      {7, 10},
      {57, 100}, {120, 200}, {201, 250}, {251, 500}, {999, 1000}, {1001, 2000}};
  for (const auto& [value, top] : ceilings) EXPECT_DOUBLE_EQ(AxisCeiling(value), top) << value;
  // The tick step in days grows with the span of days shown, from daily ticks for a week or less
  // up to 730 days for a span of 3000.
  const std::pair<double, int> steps[] = {{0, 1},   {7, 1},    {8, 2},    {14, 2},     {20, 7},
                                          {60, 14}, {100, 30}, {400, 61}, {2000, 365}, {3000, 730}};
  for (const auto& [span, step] : steps) EXPECT_EQ(TickStepDays(span), step) << span;
}

TEST(ScoresReportCharts, TestsInOnePixelColumnShareTheirAverage) {
  // 10.2, 9.8 and 10.4 round to column 10 and merge at x 10, with y (4+8+6)/3 = 6. 12 stays alone.
  // 12.6 rounds to 13 and, being alone, keeps its own x of 12.6.
  const std::vector<ChartPoint> merged =
      MergeByColumn({{10.2, 4}, {9.8, 8}, {10.4, 6}, {12, 1}, {12.6, 3}});
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_DOUBLE_EQ(merged[0].x, 10);
  EXPECT_DOUBLE_EQ(merged[0].y, 6);
  EXPECT_DOUBLE_EQ(merged[1].x, 12);
  EXPECT_DOUBLE_EQ(merged[1].y, 1);
  EXPECT_DOUBLE_EQ(merged[2].x, 12.6);
  EXPECT_DOUBLE_EQ(merged[2].y, 3);
}

// --- the command ---------------------------------------------------------------------------

struct FileState {
  // The contents and modification time of a file, compared to the nanosecond to prove the command
  // never rewrote it.
  std::string bytes;
  struct timespec modified {};
};

FileState StateOf(const TestFolder& folder, const std::string& name) {
  // The return value of `stat` is not checked; when it fails, `modified` stays zeroed.
  FileState state{folder.Read(name), {}};
  struct stat info {};
  ::stat((folder.Path() / name).c_str(), &info);
  state.modified = info.st_mtim;
  return state;
}

class ScoresReportCommand : public ::testing::Test {
 protected:
  // Clears both streams, so each run's output is checked on its own. A nullopt output means the
  // default page name in the work folder. Returns the command's exit status: 0 on success and 1 on
  // a refusal or failure.
  int Run(std::optional<std::string> output = std::nullopt) {
    out.str("");
    err.str("");
    return RunScoresReport(folder.Path(), std::move(output), out, err, kKeptFiles);
  }
  TestFolder folder{TestFolder::Data::kNone};
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ScoresReportCommand, WritesThePageBesideTheScoresAndLeavesThemAsTheyWere) {
  // Written under an old PC's spelling; a trailing partial record.
  folder.Write("SCORES",
               FileBytes({Record(3, "03-07-96", "14:05", 50), Record(3, "03-08-96", "14:05", 70)},
                         "partial"));
  const FileState before = StateOf(folder, "SCORES");
  // The scores file is found under its capitalized name. Two runs give (50 + 70) / 2 = 60.0, and
  // the "partial" tail is the one left-out record.
  ASSERT_EQ(Run(), 0) << err.str();
  const std::filesystem::path page = folder.Path() / "keyfox-report.html";
  // The path of the written page is printed, followed by one newline.
  EXPECT_EQ(out.str(), page.string() + "\n");
  EXPECT_EQ(err.str(), "");
  const HtmlPage html(folder.Read("keyfox-report.html"));
  EXPECT_EQ(Cell(html, 3, "average-score"), "60.0");
  EXPECT_EQ(LeftOutCount(html), "1");
  const FileState after = StateOf(folder, "SCORES");
  EXPECT_EQ(after.bytes, before.bytes);
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
}

// A link planted at the default name (the folder may be one others can write) is
// replaced by the page, and what it points at is neither created nor changed.
TEST_F(ScoresReportCommand, ALinkAtTheDefaultNameIsReplacedNotFollowed) {
  folder.Write("Scores", FileBytes({Record(3, "03-07-96", "14:05", 50)}));
  const TestFolder elsewhere{TestFolder::Data::kNone};
  const std::filesystem::path page = folder.Path() / "keyfox-report.html";
  // The same link is planted at the page name twice, once pointing at a missing file and once at
  // an existing one. In both cases the run must replace the link with a regular file.
  for (const bool targetExists : {false, true}) {
    SCOPED_TRACE(targetExists);
    const std::filesystem::path target = elsewhere.Path() / "victim";
    std::filesystem::remove(target);
    if (targetExists) elsewhere.Write("victim", "precious");
    std::filesystem::remove(page);
    std::filesystem::create_symlink(target, page);
    ASSERT_EQ(Run(), 0) << err.str();
    EXPECT_FALSE(std::filesystem::is_symlink(page));
    EXPECT_EQ(Cell(HtmlPage(folder.Read("keyfox-report.html")), 3, "runs"), "1");
    EXPECT_EQ(std::filesystem::exists(target), targetExists);
    if (targetExists) {
      EXPECT_EQ(elsewhere.Read("victim"), "precious");
    }
  }
  // Nothing but the page is left beside the scores.
  std::vector<std::string> names;
  // Only the scores and the page remain, so no temporary file is left beside them.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Scores", "keyfox-report.html"}));
  // Readable as any new file of the user's.
  struct stat info {};
  ASSERT_EQ(::stat(page.c_str(), &info), 0);
  // `umask` can only be read by setting it, so it is set to 0 and then restored at once. The page
  // must have the mode a plain new file gets: 0666 less the mask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(ScoresReportCommand, NoScoresFileGivesAPageSayingSoAndCreatesNone) {
  // A relative output name is written in the work folder and printed as it was given. A missing
  // scores file is not created.
  ASSERT_EQ(Run("mine.html"), 0) << err.str();
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Scores"));
  const HtmlPage html(folder.Read("mine.html"));
  EXPECT_TRUE(html.WithId("no-scores"));
  EXPECT_EQ(out.str(), "mine.html\n");
}

TEST_F(ScoresReportCommand, DashWritesThePageToStandardOutput) {
  folder.Write("Scores", FileBytes({Record(3, "03-07-96", "14:05", 50)}));
  // "-" sends the page itself to standard output and writes no file.
  ASSERT_EQ(Run("-"), 0);
  EXPECT_TRUE(out.str().starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(Cell(HtmlPage(out.str()), 3, "runs"), "1");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "keyfox-report.html"));
}

TEST_F(ScoresReportCommand, AnOutputThatCannotBeWrittenFailsWithOneLine) {
  // A path in a folder that does not exist fails with exit status 1 and writes nothing to standard
  // output.
  EXPECT_EQ(Run((folder.Path() / "no-such-folder" / "report.html").string()), 1);
  EXPECT_EQ(out.str(), "");
  const std::string message = err.str();
  EXPECT_TRUE(message.starts_with("keyfox: cannot write the report ")) << message;
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
  // The error is one line, including the system's reason.
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
}

TEST_F(ScoresReportCommand, NeverWritesOverTheScoresFile) {
  const std::string bytes = FileBytes({Record(3, "03-07-96", "14:05", 50)});
  folder.Write("Scores", bytes);
  // The trailing dot and the capitals name the same scores file, so this is refused as well.
  EXPECT_EQ(Run((folder.Path() / "SCORES.").string()),
            1);  // the same file, as the program names it
  EXPECT_EQ(Run((folder.Path() / "Scores").string()), 1);
  EXPECT_NE(err.str().find("will not write the report over the scores file"), std::string::npos);
  EXPECT_EQ(folder.Read("Scores"), bytes);
}

TEST_F(ScoresReportCommand, NeverWritesOverAnyFileKeyfoxKeeps) {
  struct Target {
    const char* stored;  // the file as it stands in the folder; nullptr: none yet
    const char* named;   // the output argument, in the work folder
  };
  // Names match kept files regardless of case and a trailing dot. The entries with nullptr show
  // that a kept name is refused even before the file exists, and that nothing is created there.
  const Target targets[] = {
      {"WPM", "WPM"},
      {"TONE", "tone."},
      {"DELAY", "Delay"},
      {"Keyfox.doc", "KEYFOX.DOC"},
      {"Keyfox.tbl", "keyfox.tbl"},
      {"Keyfox.hlp", "Keyfox.hlp"},
      {"KEYFOX.ASP", "Keyfox.asp"},
      {nullptr, "wpm"},
      {nullptr, "KEYFOX.HLP."},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.named);
    if (t.stored != nullptr) folder.Write(t.stored, "kept bytes");
    EXPECT_EQ(Run((folder.Path() / t.named).string()), 1);
    const std::string said = err.str();
    EXPECT_NE(said.find("will not write the report over Keyfox's own file"), std::string::npos)
        << said;
    if (t.stored != nullptr) {
      EXPECT_EQ(folder.Read(t.stored), "kept bytes");
    } else {
      EXPECT_FALSE(std::filesystem::exists(folder.Path() / t.named));
    }
  }
  // A link elsewhere to a kept file is the file itself.
  const TestFolder elsewhere{TestFolder::Data::kNone};
  // A link in another folder that resolves to a kept file is refused.
  std::filesystem::create_symlink(folder.Path() / "WPM", elsewhere.Path() / "page.html");
  EXPECT_EQ(Run((elsewhere.Path() / "page.html").string()), 1);
  EXPECT_EQ(folder.Read("WPM"), "kept bytes");
  // Another name beside them is written as asked.
  EXPECT_EQ(Run((folder.Path() / "WPM.html").string()), 0) << err.str();
}

TEST_F(ScoresReportCommand, AScoresFileThatIsAFolderFailsWithOneLine) {
  // A folder at the scores name stops the run before any page is written.
  std::filesystem::create_directory(folder.Path() / "Scores");
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(err.str().starts_with("keyfox: cannot read the scores file in "));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "keyfox-report.html"));
}

// Reading any of these would wait for ever (a pipe with no writer) or never end (a device
// that always has bytes): each is refused at once with one line that says what it is.
TEST_F(ScoresReportCommand, AScoresFileThatIsAPipeOrADeviceFailsWithOneLineSayingWhatItIs) {
  struct NotAFile {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* saying;
  };
  // Makes a step that places a symbolic link at the scores name pointing to the given device.
  const auto linkTo = [](const char* device) {
    return
        [device](const std::filesystem::path& at) { std::filesystem::create_symlink(device, at); };
  };
  const std::vector<NotAFile> cases{
      {"a pipe", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
       "a pipe"},
      {"a link to /dev/zero", linkTo("/dev/zero"), "a device"},
      {"a link to /dev/urandom", linkTo("/dev/urandom"), "a device"},
  };
  // Each case replaces whatever the previous one left at the scores name. It must fail at once,
  // naming the kind of file in one line, and write no page.
  for (const NotAFile& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path scores = folder.Path() / "Scores";
    std::filesystem::remove(scores);
    c.make(scores);
    EXPECT_EQ(Run(), 1);
    const std::string message = err.str();
    EXPECT_TRUE(message.starts_with("keyfox: cannot read the scores file in ")) << message;
    const std::string saying = std::string("it is ") + c.saying + ", not a file";
    EXPECT_NE(message.find(saying), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "keyfox-report.html"));
  }
}

TEST_F(ScoresReportCommand, DamagedFilesNeverStopTheReport) {
  // Sound records with bytes overwritten at random, and a random tail: every whole record
  // is either kept or counted as left out, and the page is always written.
  std::mt19937 random(5);
  for (int file = 0; file < 60; ++file) {
    std::vector<ScoreRecord> records;
    const int count = static_cast<int>(random() % 12);
    for (int n = 0; n < count; ++n) {
      // Each file has up to 11 records, with lessons 1 to 70 and scores 0 to 199.
      records.push_back(Record(static_cast<std::int16_t>(1 + random() % 70), "03-07-96", "14:05",
                               static_cast<std::int32_t>(random() % 200), 80, "QZ"));
    }
    // The tail is 0 to 71 bytes, so it is at most one partial record.
    std::string bytes = FileBytes(records, std::string(random() % kScoreRecordSize, '\x7f'));
    // Up to 39 random bytes are overwritten; an empty file gets none, which avoids a modulo by
    // zero.
    for (std::size_t flips = bytes.empty() ? 0 : random() % 40; flips > 0; --flips) {
      bytes[random() % bytes.size()] = static_cast<char>(random());
    }
    folder.Write("Scores", bytes);
    ASSERT_EQ(Run(), 0) << err.str();
    const HtmlPage page(folder.Read("keyfox-report.html"));
    const auto summary = page.Find([](const HtmlElement& e) { return e.HasClass("summary"); });
    ASSERT_EQ(summary.size(), 1u);
    const long long kept = std::stoll(summary.front().Attribute("data-tests"));
    const long long leftOut = std::stoll(LeftOutCount(page));
    // Every whole record is either kept or left out, and a partial tail adds one left-out record.
    // So the two counts must add up to the whole records plus one when the length is not a
    // multiple of the record size.
    const bool partial = bytes.size() % kScoreRecordSize != 0;
    EXPECT_EQ(kept + leftOut,
              static_cast<long long>(bytes.size() / kScoreRecordSize) + (partial ? 1 : 0))
        << file;
  }
}

}  // namespace
}  // namespace keyfox

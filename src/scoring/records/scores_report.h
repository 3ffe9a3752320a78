#pragma once
// The scores report (keyfox --report): the scores file read back, without changing it, and
// written as one self-contained HTML page of charts and tables that any browser opens,
// prints and mails. It stands apart from the text screens: no window, no keys.
//
// A record whose fields cannot come from a recorded test (a percentage outside 0 to 100,
// a seconds value that is no number, a date that is no date, ...) is left out and counted;
// a damaged file never stops the report.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/calendar.h"
#include "scoring/records/scores_file.h"

namespace keyfox {

inline constexpr std::string_view kDefaultReportName = "keyfox-report.html";

// Why a record is left out, in the order the checks are made: the first failing one counts.
enum class RejectReason : std::uint8_t {
  kLesson,   // a lesson number the program never records
  kDate,     // not a month-day-year date that exists
  kTime,     // not an hours:minutes time of day
  kPercent,  // percentage correct outside 0 to 100
  kSpeed,    // WPM below 1
  kScore,    // a negative score
  kSeconds,  // seconds per character not a number, infinite or negative
};
inline constexpr std::size_t kRejectReasonCount = 7;

// The words the page uses for a reason ("with a percentage outside 0-100").
std::string_view RejectReasonText(RejectReason reason);

// The two-digit year of a record as a full year: 80 to 99 are 1980 to 1999, 00 to 79 are
// 2000 to 2079.
int FullYear(int twoDigitYear);

// The date field "MM-DD-YY" as a calendar date; nothing when it is not a date that exists
// (month 13, 30 February, letters, a missing dash).
std::optional<CivilDate> ParseRecordDate(std::string_view field);
// The time field "HH:MM" as minutes since midnight; nothing when it is not a time of day.
std::optional<int> ParseRecordTime(std::string_view field);

// A record that passed the checks.
struct ReportPoint {
  std::int16_t lesson = 0;
  CivilDate date{};
  int minuteOfDay = 0;
  std::int16_t percentCorrect = 0;
  std::int16_t wpm = 0;
  std::int32_t score = 0;
  float secondsPerCharacter = 0;
  std::string missed;                // the record's missed-characters field as stored
  std::int16_t spaceMultiplier = 0;  // as stored; the sender counts one below 1 as 1

  // Days since 1 January 1970, with the time of day as the fraction: the place on the
  // charts' time axis.
  double Timeline() const;
  // The sort key of the time order: the day and the minute.
  long long Minute() const;
};

std::variant<ReportPoint, RejectReason> CheckRecord(const ScoreRecord& record);

// When something happened, for the page.
struct ReportTime {
  CivilDate date{};
  int minuteOfDay = 0;
};

// One lesson number's tests, in time order.
struct LessonSummary {
  int lesson = 0;
  int runs = 0;
  std::int64_t summedScore = 0;
  double summedPercent = 0;
  std::int32_t bestScore = 0;
  ReportTime bestWhen;  // the first test that reached the best score
  std::int32_t lastScore = 0;
  ReportTime lastWhen;

  double AverageScore() const { return static_cast<double>(summedScore) / runs; }
  double AveragePercent() const { return summedPercent / runs; }
};

// How many tests missed a character. A character counts once per test, and only among the
// first eight a test missed (all its record keeps).
struct MissedCount {
  std::uint8_t character = 0;
  long long tests = 0;
};

struct ScoresReport {
  // In time order; tests recorded in the same minute keep their file order.
  std::vector<ReportPoint> points;
  // By lesson number, every lesson with at least one test.
  std::vector<LessonSummary> lessons;
  // Most missed first; equal counts in the order of the character codes.
  std::vector<MissedCount> missed;
  std::array<long long, kRejectReasonCount> rejected{};
  // Bytes after the last whole record: a partial record, left out.
  std::uint64_t trailingBytes = 0;

  long long RejectedRecords() const;
  // The records left out, a trailing partial record counting as one.
  long long LeftOut() const { return RejectedRecords() + (trailingBytes > 0 ? 1 : 0); }
};

// Collects the records one at a time, in file order, so that a file of any size passes
// through without being held whole.
class ScoresReportBuilder {
 public:
  void Add(const ScoreRecord& record);
  void SetTrailingBytes(std::uint64_t bytes) { report_.trailingBytes = bytes; }
  ScoresReport Finish() &&;

 private:
  ScoresReport report_;
  std::array<long long, 256> missedTests_{};
};

// The scores file of the folder, its name matched without regard to case; nothing when
// there is none. Throws RunTimeError when the folder cannot be searched or the name is a
// folder.
std::optional<std::filesystem::path> FindScoresFile(const std::filesystem::path& folder);
// The report of the scores file, read without being changed; no file gives an empty
// report. Failures to read it throw RunTimeError.
ScoresReport ReadScoresReport(const std::optional<std::filesystem::path>& scoresFile);

// The command: reads the scores file of the work folder and writes the page to the output
// argument's path ("-" standard output; none: keyfox-report.html in the work folder), then
// prints the path it wrote. Returns the exit status: 0 when the page was written, 1 with a
// one-line message on err when the scores file cannot be read or the page not written. The
// page never takes the place of one of the kept files (names as the program resolves them).
int RunScoresReport(const std::filesystem::path& workFolder,
                    std::optional<std::string> outputArgument, std::ostream& out, std::ostream& err,
                    std::span<const std::string_view> keptFiles);

}  // namespace keyfox

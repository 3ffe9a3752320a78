#include "scoring/records/scores_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <numeric>
#include <ostream>

#include "platform/errors.h"
#include "platform/files.h"
#include "scoring/records/lesson_names.h"
#include "scoring/records/scores_report_html.h"

namespace keyfox {
namespace {

namespace fs = std::filesystem;

constexpr int kMinutesPerDay = 24 * 60;

constexpr std::array<std::string_view, kRejectReasonCount> kRejectReasonTexts{
    "with a lesson number the program never records",
    "with a date that is not a date",
    "with a time that is not a time of day",
    "with a percentage outside 0-100",
    "with a speed below 1 WPM",
    "with a negative score",
    "with a time per character that is not a number",
};

std::optional<int> TwoDigits(std::string_view field, std::size_t at) {
  const char tens = field[at];
  const char units = field[at + 1];
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return std::nullopt;
  return (tens - '0') * 10 + (units - '0');
}

bool IsRealDate(CivilDate date) {
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  // A day past the month's end comes back from the day count in the next month.
  const CivilDate back = CivilFromDays(DaysFromCivil(date));
  return back.year == date.year && back.month == date.month && back.day == date.day;
}

ReportTime TimeOf(const ReportPoint& point) { return {point.date, point.minuteOfDay}; }

// Every character of the field that a test can miss, once: the blanks fill the field, and
// control codes are no characters of any lesson or practice set.
void CountMissed(std::string_view field, std::array<long long, 256>& tests) {
  std::array<bool, 256> seen{};
  for (const char ch : field) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte <= ' ' || byte == 0x7F || seen[byte]) continue;
    seen[byte] = true;
    ++tests[byte];
  }
}

std::vector<LessonSummary> SummariseLessons(const std::vector<ReportPoint>& points) {
  std::map<int, LessonSummary> byLesson;
  for (const ReportPoint& point : points) {
    LessonSummary& lesson = byLesson[point.lesson];
    lesson.lesson = point.lesson;
    ++lesson.runs;
    lesson.summedScore += point.score;
    lesson.summedPercent += point.percentCorrect;
    // Points come in time order: the first to reach the best keeps it, the last is last.
    if (lesson.runs == 1 || point.score > lesson.bestScore) {
      lesson.bestScore = point.score;
      lesson.bestWhen = TimeOf(point);
    }
    lesson.lastScore = point.score;
    lesson.lastWhen = TimeOf(point);
  }
  std::vector<LessonSummary> lessons;
  lessons.reserve(byLesson.size());
  for (auto& [number, summary] : byLesson) lessons.push_back(summary);
  return lessons;
}

std::vector<MissedCount> MostMissed(const std::array<long long, 256>& tests) {
  std::vector<MissedCount> missed;
  for (std::size_t byte = 0; byte < tests.size(); ++byte) {
    if (tests[byte] > 0) missed.push_back({static_cast<std::uint8_t>(byte), tests[byte]});
  }
  // Already in character order: a stable sort keeps it among equal counts.
  std::stable_sort(missed.begin(), missed.end(),
                   [](const MissedCount& a, const MissedCount& b) { return a.tests > b.tests; });
  return missed;
}

// Reads the file's whole records in blocks; the bytes after the last one are reported as
// the trailing partial record.
void ReadRecords(const fs::path& path, ScoresReportBuilder& builder) {
  ReadOnlyFile in(path);
  std::vector<std::uint8_t> block(kRecordsPerRead * kScoreRecordSize);
  std::uint64_t total = 0;
  while (const std::size_t got = in.Read(block)) {
    total += got;
    DecodeScoreRecords(std::span<const std::uint8_t>(block.data(), got),
                       [&builder](const ScoreRecord& record) { builder.Add(record); });
  }
  builder.SetTrailingBytes(total % kScoreRecordSize);
}

// The page written whole to a file; a one-line message on err when that fails.
bool WritePage(const fs::path& path, const std::string& page, std::ostream& err) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    err << "keyfox: cannot write the report " << path.string() << ": " << std::strerror(errno)
        << '\n';
    return false;
  }
  const bool written = std::fwrite(page.data(), 1, page.size(), file) == page.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    err << "keyfox: cannot write the report " << path.string() << ": "
        << std::strerror(written ? errno : writeError) << '\n';
    return false;
  }
  return true;
}

// Writes the whole text to the open file; false, with errno saying why, when it cannot.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// The page written whole to a new file beside the target and then renamed over the
// target's name: a link planted at the name (the work folder may be one others can
// write) is replaced, never followed, and no reader sees half a page. The new file is as
// readable as any file the user creates.
bool ReplaceWithPage(const fs::path& path, const std::string& page, std::ostream& err) {
  const auto fail = [&](int error) {
    err << "keyfox: cannot write the report " << path.string() << ": " << std::strerror(error)
        << '\n';
    return false;
  };
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail(errno);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool written = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, page);
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (written) error = errno;
  ::unlink(temporary.c_str());
  return fail(error != 0 ? error : EIO);
}

// Whether the target is the existing file of that name in the work folder (by any of its
// names or links); a folder that cannot be searched has none.
bool IsExistingFile(const fs::path& target, const fs::path& workFolder, std::string_view name) {
  std::error_code error;
  try {
    const auto existing = FindFileIn(workFolder, name);
    return existing && fs::equivalent(target, workFolder / *existing, error);
  } catch (const RunTimeError&) {
    return false;
  }
}

// The kept file the page would take the place of, if any: the file itself (under any of
// its names) or a new file in the work folder that the program would take for it.
std::optional<std::string_view> KeptFileAt(const fs::path& target, const fs::path& workFolder,
                                           std::span<const std::string_view> keptFiles) {
  std::error_code error;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const bool inWorkFolder = fs::equivalent(folder, workFolder, error);
  for (const std::string_view name : keptFiles) {
    if (inWorkFolder && IsNameOf(target.filename().string(), name)) return name;
    if (IsExistingFile(target, workFolder, name)) return name;
  }
  return std::nullopt;
}

}  // namespace

std::string_view RejectReasonText(RejectReason reason) {
  return kRejectReasonTexts[static_cast<std::size_t>(reason)];
}

int FullYear(int twoDigitYear) {
  return twoDigitYear >= 80 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

std::optional<CivilDate> ParseRecordDate(std::string_view field) {
  if (field.size() != 8 || field[2] != '-' || field[5] != '-') return std::nullopt;
  const auto month = TwoDigits(field, 0);
  const auto day = TwoDigits(field, 3);
  const auto year = TwoDigits(field, 6);
  if (!month || !day || !year) return std::nullopt;
  const CivilDate date{FullYear(*year), *month, *day};
  if (!IsRealDate(date)) return std::nullopt;
  return date;
}

std::optional<int> ParseRecordTime(std::string_view field) {
  if (field.size() != 5 || field[2] != ':') return std::nullopt;
  const auto hours = TwoDigits(field, 0);
  const auto minutes = TwoDigits(field, 3);
  if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  return *hours * 60 + *minutes;
}

double ReportPoint::Timeline() const {
  return static_cast<double>(DaysFromCivil(date)) +
         static_cast<double>(minuteOfDay) / kMinutesPerDay;
}

long long ReportPoint::Minute() const {
  return static_cast<long long>(DaysFromCivil(date)) * kMinutesPerDay + minuteOfDay;
}

std::variant<ReportPoint, RejectReason> CheckRecord(const ScoreRecord& record) {
  if (record.lesson < 1 || record.lesson > kHighestRecordedLesson) return RejectReason::kLesson;
  const auto date = ParseRecordDate(record.date);
  if (!date) return RejectReason::kDate;
  const auto minute = ParseRecordTime(record.time);
  if (!minute) return RejectReason::kTime;
  if (record.percentCorrect < 0 || record.percentCorrect > 100) return RejectReason::kPercent;
  if (record.wpm < 1) return RejectReason::kSpeed;
  if (record.score < 0) return RejectReason::kScore;
  if (!std::isfinite(record.secondsPerCharacter) || record.secondsPerCharacter < 0)
    return RejectReason::kSeconds;
  return ReportPoint{record.lesson,
                     *date,
                     *minute,
                     record.percentCorrect,
                     record.wpm,
                     record.score,
                     record.secondsPerCharacter,
                     record.missed,
                     record.spaceMultiplier};
}

long long ScoresReport::RejectedRecords() const {
  return std::accumulate(rejected.begin(), rejected.end(), 0LL);
}

void ScoresReportBuilder::Add(const ScoreRecord& record) {
  auto checked = CheckRecord(record);
  if (const auto* reason = std::get_if<RejectReason>(&checked)) {
    ++report_.rejected[static_cast<std::size_t>(*reason)];
    return;
  }
  auto& point = std::get<ReportPoint>(checked);
  CountMissed(point.missed, missedTests_);
  report_.points.push_back(std::move(point));
}

ScoresReport ScoresReportBuilder::Finish() && {
  std::stable_sort(
      report_.points.begin(), report_.points.end(),
      [](const ReportPoint& a, const ReportPoint& b) { return a.Minute() < b.Minute(); });
  report_.lessons = SummariseLessons(report_.points);
  report_.missed = MostMissed(missedTests_);
  return std::move(report_);
}

std::optional<fs::path> FindScoresFile(const fs::path& folder) {
  const auto name = FindFileIn(folder, kScoresFileName);
  if (!name) return std::nullopt;
  const fs::path path = folder / *name;
  std::error_code error;
  if (fs::is_directory(path, error))
    throw RunTimeError(error_code::kPathAccessError, path.string() + " is a folder");
  return path;
}

ScoresReport ReadScoresReport(const std::optional<fs::path>& scoresFile) {
  ScoresReportBuilder builder;
  if (scoresFile) ReadRecords(*scoresFile, builder);
  return std::move(builder).Finish();
}

int RunScoresReport(const fs::path& workFolder, std::optional<std::string> outputArgument,
                    std::ostream& out, std::ostream& err,
                    std::span<const std::string_view> keptFiles) {
  ScoresReport report;
  try {
    report = ReadScoresReport(FindScoresFile(workFolder));
  } catch (const RunTimeError& error) {
    err << "keyfox: cannot read the scores file in " << workFolder.string() << ": " << error.what()
        << '\n';
    return 1;
  }
  const std::string page = RenderScoresReportHtml(report);
  if (outputArgument == "-") {
    out << page;
    out.flush();
    if (!out) {
      err << "keyfox: cannot write the report to standard output\n";
      return 1;
    }
    return 0;
  }
  const fs::path target =
      outputArgument ? fs::path(*outputArgument) : workFolder / kDefaultReportName;
  if (const auto kept = KeptFileAt(target, workFolder, keptFiles)) {
    const bool scores = IsNameOf(*kept, kScoresFileName);
    err << "keyfox: will not write the report over "
        << (scores ? "the scores file " : "Keyfox's own file ") << target.string() << '\n';
    return 1;
  }
  // A FILE the user names is written as named (it may be a device or a link the user
  // made); the default name is replaced.
  const bool written =
      outputArgument ? WritePage(target, page, err) : ReplaceWithPage(target, page, err);
  if (!written) return 1;
  out << target.string() << '\n';
  return 0;
}

}  // namespace keyfox

// Time and peak memory of the code copy analysis's listing over large scores files (10 MB
// and 100 MB) and of F2's listing of every record: both read the file a block of records at
// a time, so their memory should not grow with the file. For comparison, the same file read
// whole into memory (as F2 once did).
//
// Each figure comes from a child process of its own, so one measurement's memory cannot
// hide another's. The peak is the resident set's high-water mark (VmHWM), reset just
// before the measurement; "peak growth" is how far it rose above the resident set at the
// start. The listing runs on the headless host; every pause for a key is answered at once.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "scoring/analysis.h"
#include "scoring/history.h"
#include "scoring/records/scores_file.h"
#include "shell/base/keyfox.h"
#include "shell/top/screen_table.h"
#include "scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListedLesson = 5;
constexpr int kLessons = 70;  // some above 65, as practice tests are

// A file of whole records of `bytes` or just under, lessons 1 to 70 in turn, written in
// large pieces (the program's own append writes and flushes one record at a time).
std::uint64_t WriteScoresFile(std::uint64_t bytes) {
  std::ofstream out("Scores", std::ios::binary | std::ios::trunc);
  const std::uint64_t count = bytes / keyfox::kScoreRecordSize;
  std::string piece;
  for (std::uint64_t n = 0; n < count; ++n) {
    keyfox::ScoreRecord record;
    record.lesson = static_cast<std::int16_t>(1 + n % kLessons);
    record.date = "03-07-96";
    record.time = "14:05";
    record.percentCorrect = static_cast<std::int16_t>(n % 101);
    record.wpm = static_cast<std::int16_t>(5 + n % 46);
    record.score = static_cast<std::int32_t>(n % 977);
    record.secondsPerCharacter = 0.25f + static_cast<float>(n % 9) / 8;
    record.missed = "QZ";
    const auto encoded = keyfox::EncodeScoreRecord(record);
    piece.append(encoded.begin(), encoded.end());
    if (piece.size() >= (1u << 20)) {
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      piece.clear();
    }
  }
  out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  return count;
}

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"), or -1.
long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0)
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

// Sets the high-water mark back to the present resident set.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

struct Measurement {
  double seconds = 0;
  long startKilobytes = 0;
  long peakKilobytes = 0;
  long records = 0;  // listed lines, or records read
};

Measurement ListLesson() {
  keyfox::HeadlessHost host;
  keyfox::Keyfox k{host, keyfox::KeyfoxTables()};
  host.SetOnStarved([&] { host.QueueKey(keyfox::Key::Char(' ')); });
  k.screen.SetScrollRegion(5, 24);
  k.screen.Locate(5, 1);
  Measurement measurement;
  ResetPeak();
  measurement.startKilobytes = StatusKilobytes("VmRSS");
  const Clock::time_point start = Clock::now();
  const keyfox::LessonTotals totals = keyfox::ListLessonScores(k, kListedLesson);
  measurement.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  measurement.peakKilobytes = StatusKilobytes("VmHWM");
  measurement.records = totals.runs;
  return measurement;
}

// F2's listing of every record with its totals, every pause answered at once.
Measurement ListHistory() {
  keyfox::HeadlessHost host;
  keyfox::Keyfox k{host, keyfox::KeyfoxTables()};
  host.SetOnStarved([&] { host.QueueKey(keyfox::Key::Char(' ')); });
  k.screen.SetScrollRegion(3, 24);
  k.screen.Locate(3, 1);
  Measurement measurement;
  ResetPeak();
  measurement.startKilobytes = StatusKilobytes("VmRSS");
  const Clock::time_point start = Clock::now();
  const keyfox::ScoreHistory history = keyfox::ListAllScores(k);
  measurement.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  measurement.peakKilobytes = StatusKilobytes("VmHWM");
  measurement.records = history.overall.runs;
  return measurement;
}

Measurement ReadWholeFile() {
  Measurement measurement;
  ResetPeak();
  measurement.startKilobytes = StatusKilobytes("VmRSS");
  const Clock::time_point start = Clock::now();
  const std::vector<keyfox::ScoreRecord> records = keyfox::ReadScoreRecords();
  measurement.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  measurement.peakKilobytes = StatusKilobytes("VmHWM");
  measurement.records = static_cast<long>(records.size());
  return measurement;
}

// Runs the measurement in a child process and hands its figures back through a pipe.
bool MeasureInChild(Measurement (*measure)(), Measurement& result) {
  int ends[2];
  if (::pipe(ends) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(ends[0]);
    const Measurement measurement = measure();
    const bool written = ::write(ends[1], &measurement, sizeof measurement) == sizeof measurement;
    ::_exit(written ? 0 : 1);
  }
  ::close(ends[1]);
  const bool read = ::read(ends[0], &result, sizeof result) == sizeof result;
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Report(const char* what, Measurement (*measure)()) {
  Measurement m;
  if (!MeasureInChild(measure, m)) {
    std::printf("  %-34s failed\n", what);
    return;
  }
  std::printf("  %-34s %7.2f s, %8ld records, peak %7.1f MB, peak growth %7.1f MB\n", what,
              m.seconds, m.records, m.peakKilobytes / 1024.0,
              (m.peakKilobytes - m.startKilobytes) / 1024.0);
}

}  // namespace

int main() {
  const ScratchFolder scratch;
  if (!ResetPeak())
    std::printf("(the peak cannot be reset here: peaks include the process's start)\n");
  for (const std::uint64_t megabytes : {10u, 100u}) {
    const std::uint64_t count = WriteScoresFile(megabytes * 1000 * 1000);
    std::printf("scores file of %ju MB: %ju records, lesson %d in every %d-th\n",
                static_cast<std::uintmax_t>(megabytes), static_cast<std::uintmax_t>(count),
                kListedLesson, kLessons);
    Report("analysis listing, record at a time", ListLesson);
    Report("F2 history listing, record at a time", ListHistory);
    Report("whole file read into memory", ReadWholeFile);
  }
  return 0;
}

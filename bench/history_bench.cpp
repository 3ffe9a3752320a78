// How long the past test scores (F2) take with a scores file of 10,000 records: from the
// key to the first page of the listing, and from the key that ends the listing to the
// averages page, which adds up the whole file. The user answers every pause at once, so
// the figures are the program's own work.
//
// F2 runs on the headless host in a fresh folder; the clock is read when the key is
// queued and each time the program waits for the next one.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "scoring/history.h"
#include "scoring/records/scores_file.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "shell/top/screen_table.h"
#include "scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 10000;
constexpr int kRuns = 20;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void WriteScores(int count) {
  keyfox::RecordFile file(keyfox::kScoresFileName);
  for (int n = 0; n < count; ++n) {
    keyfox::ScoreRecord record;
    record.lesson = static_cast<std::int16_t>(1 + n % 70);  // some above 65, as practice tests are
    record.date = "03-07-96";
    record.time = "14:05";
    record.percentCorrect = static_cast<std::int16_t>(n % 101);
    record.wpm = static_cast<std::int16_t>(5 + n % 46);
    record.score = n % 977;
    record.secondsPerCharacter = 0.25f + static_cast<float>(n % 9) / 8;
    record.missed = "QZ";
    const auto offset = static_cast<std::uint64_t>(n) * keyfox::kScoreRecordSize;
    file.WriteAt(offset, keyfox::EncodeScoreRecord(record));
  }
}

struct Timings {
  double firstPage_ms = 0;
  double averagesPage_ms = 0;  // from the key that ends the listing to its first page
  double allPages_ms = 0;      // F2 to the last wait, every pause answered at once
  int pauses = 0;
};

// The program waits for a key at every pause; each wait is stamped and answered.
Timings TimeOneShowing() {
  keyfox::HeadlessHost host;
  keyfox::Keyfox k{host, keyfox::KeyfoxTables()};
  std::vector<Clock::time_point> waits;
  host.SetOnStarved([&] {
    waits.push_back(Clock::now());
    host.QueueKey(keyfox::Key::Char(' '));
  });
  const Clock::time_point start = Clock::now();
  try {
    keyfox::ShowPastScores(k);
  } catch (const keyfox::Jump&) {
    // The main-menu entry follows.
  }
  // The pauses of the listing, then the one on the averages page.
  Timings timings;
  timings.pauses = static_cast<int>(waits.size());
  if (waits.size() < 2) return timings;
  // The listing pauses after every 21 lines and once at its end; the wait after that is
  // the first one on the averages page.
  const std::size_t listingPauses = kRecords / 21 + 1;
  if (waits.size() <= listingPauses) return timings;
  timings.firstPage_ms = Milliseconds(waits.front() - start);
  timings.averagesPage_ms = Milliseconds(waits[listingPauses] - waits[listingPauses - 1]);
  timings.allPages_ms = Milliseconds(waits.back() - start);
  return timings;
}

void PrintFigure(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%-44s median %7.2f ms, worst %7.2f ms\n", what, values[values.size() / 2],
              values.back());
}

}  // namespace

int main() {
  const ScratchFolder scratch;
  const std::filesystem::path& folder = scratch.Path();
  WriteScores(kRecords);
  std::printf("scores file: %d records, %ju bytes; %d showings of F2\n", kRecords,
              static_cast<std::uintmax_t>(std::filesystem::file_size(folder / "Scores")), kRuns);

  std::vector<double> reading, firstPage, averagesPage, allPages;
  int pauses = 0;
  for (int run = 0; run < kRuns; ++run) {
    const Clock::time_point readStart = Clock::now();
    const auto records = keyfox::ReadScoreRecords();
    reading.push_back(Milliseconds(Clock::now() - readStart));
    const Timings timings = TimeOneShowing();
    firstPage.push_back(timings.firstPage_ms);
    averagesPage.push_back(timings.averagesPage_ms);
    allPages.push_back(timings.allPages_ms);
    pauses = timings.pauses;
  }
  std::printf(
      "pauses for a key: %d (every 21 lines and the end of the listing; every 21 lesson lines\n"
      "and the closing prompt of the averages page)\n",
      pauses);
  PrintFigure("reading the file alone", reading);
  PrintFigure("F2 to the first page of the listing", firstPage);
  PrintFigure("last listing key to the averages page", averagesPage);
  PrintFigure("F2 to the closing prompt, keys answered", allPages);
  return 0;
}

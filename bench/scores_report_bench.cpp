// How long the scores report takes for a scores file of 100,000 records: reading and
// checking the records, drawing the page, and the whole command as `keyfox --report`
// runs it (with the page written to a file). Prints the figures of several runs; the
// target is well under a second for the whole command.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/work_folder.h"
#include "sample_history.h"
#include "scoring/records/scores_file.h"
#include "scoring/records/scores_report.h"
#include "scoring/records/scores_report_html.h"
#include "scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kRecords = 100000;
constexpr int kRuns = 7;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Thirty-odd years of daily practice, cut to the number of records.
void WriteScores(const std::filesystem::path& file) {
  keyfox::sample::HistoryShape shape;
  shape.start = {1985, 1, 1};
  shape.days = 12500;
  shape.testsPerDay = 10;
  auto records = keyfox::sample::MakeHistory(shape);
  if (records.size() < kRecords) {
    std::fprintf(stderr, "only %zu records made\n", records.size());
    std::exit(1);
  }
  records.resize(kRecords);
  std::ofstream out(file, std::ios::binary);
  for (const auto& record : records) {
    const auto bytes = keyfox::EncodeScoreRecord(record);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
}

struct Figures {
  std::vector<double> read_ms, render_ms, command_ms;
};

void Print(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%-34s median %8.1f ms   best %8.1f ms   worst %8.1f ms\n", what,
              values[values.size() / 2], values.front(), values.back());
}

}  // namespace

int main() {
  const ScratchFolder scratch;
  const std::filesystem::path& folder = scratch.Path();
  WriteScores(folder / "Scores");
  Figures figures;
  std::size_t pageBytes = 0;
  std::size_t tests = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    const keyfox::ScoresReport report = keyfox::ReadScoresReport(keyfox::FindScoresFile(folder));
    const auto read = Clock::now();
    const std::string page = keyfox::RenderScoresReportHtml(report);
    const auto rendered = Clock::now();
    std::ostringstream out, err;
    if (keyfox::RunScoresReport(folder, std::nullopt, out, err, keyfox::kKeptFiles) != 0) {
      std::fprintf(stderr, "report failed: %s", err.str().c_str());
      return 1;
    }
    const auto done = Clock::now();
    figures.read_ms.push_back(Milliseconds(read - start));
    figures.render_ms.push_back(Milliseconds(rendered - read));
    figures.command_ms.push_back(Milliseconds(done - rendered));
    pageBytes = page.size();
    tests = report.points.size();
  }
  std::printf("scores report of %zu records (%zu kept), %d runs, page of %zu bytes\n", kRecords,
              tests, kRuns, pageBytes);
  Print("read and check the records", figures.read_ms);
  Print("draw the page", figures.render_ms);
  Print("whole command, page written", figures.command_ms);
  return 0;
}

// keyfox-sample-scores FILE [DAYS [TESTS_PER_DAY [SEED]]]: writes a made-up training
// history (tools/sample_history.h) as a scores file, for trying out and showing the
// scores report. It never writes over an existing file.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "sample_history.h"
#include "scoring/records/scores_file.h"

// Exits 2 for a wrong argument count or too small a number, 1 if the file exists or cannot be
// written, 0 once written.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 5) {
    std::cerr << "usage: keyfox-sample-scores FILE [DAYS [TESTS_PER_DAY [SEED]]]\n";
    return 2;
  }
  const std::filesystem::path file = argv[1];
  keyfox::sample::HistoryShape shape;
  // atoi gives 0 for text that is not a number, so such DAYS or TESTS_PER_DAY is refused by the
  // check below.
  if (argc > 2) shape.days = std::atoi(argv[2]);
  if (argc > 3) shape.testsPerDay = std::atoi(argv[3]);
  if (argc > 4) shape.seed = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
  if (shape.days < 1 || shape.testsPerDay < 1) {
    std::cerr << "keyfox-sample-scores: DAYS and TESTS_PER_DAY must be at least 1\n";
    return 2;
  }
  // Checked before opening, since opening out would empty an existing file.
  if (std::filesystem::exists(file)) {
    std::cerr << "keyfox-sample-scores: " << file.string() << " exists; it is left as it is\n";
    return 1;
  }
  std::ofstream out(file, std::ios::binary);
  const auto records = keyfox::sample::MakeHistory(shape);
  // Records go back to back, each as the bytes EncodeScoreRecord returns.
  for (const keyfox::ScoreRecord& record : records) {
    const keyfox::ScoreRecordBytes bytes = keyfox::EncodeScoreRecord(record);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Closing first means a failure writing the last buffered bytes, or a failed open, shows in the
  // check below.
  out.close();
  if (!out) {
    std::cerr << "keyfox-sample-scores: cannot write " << file.string() << '\n';
    return 1;
  }
  std::cout << records.size() << " tests written to " << file.string() << '\n';
  return 0;
}

#pragma once
// The code copy analysis shown after a recorded test: the lesson's earlier results read
// back from the scores file, its run count and averages, the high score, the characters
// missed and the test's own figures.

#include <cstdint>
#include <optional>

#include "scoring/records/scores_file.h"

namespace keyfox {

struct Keyfox;

// One lesson's records, totalled while they are listed.
struct LessonTotals {
  int runs = 0;
  std::int64_t summedScore = 0;  // wide: damaged records may hold any score
  float summedPercent = 0;
  long long summedWpm = 0;
  float summedSeconds = 0;
  // The greatest score so far, and the one it replaced. A later record that only equals
  // the high score replaces nothing.
  std::int32_t highScore = 0;
  std::int32_t previousHighScore = 0;
};

// Adds one record to the totals.
void AddToTotals(LessonTotals& totals, const ScoreRecord& record);

// Whether the record of the test just ended is in the scores file.
enum class RecordStored { kYes, kNo };

// Lists the lesson's records from the scores file, in file order, with a pause for a key
// whenever the scrolling band is full of unseen lines (19 in the analysis's band) and one
// at the end; a file without records shows nothing and does not wait. A record that could
// not be stored (`notStored`) is listed and counted after the stored ones, as it would
// stand had it been stored; the file then failed once already, and when it cannot be read
// either, only that record is listed.
LessonTotals ListLessonScores(Keyfox& k, int lesson,
                              const std::optional<ScoreRecord>& notStored = std::nullopt);

// The analysis screen of the record just made (the test's lesson, character set, missed
// characters and the WPM setting come from the program state). A record that could not be
// stored is counted in all the same, and the screen says that it was not stored. Returns
// after the final key.
void ShowAnalysis(Keyfox& k, const ScoreRecord& record, RecordStored stored = RecordStored::kYes);

}  // namespace keyfox

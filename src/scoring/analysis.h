#pragma once
// The code copy analysis shown after a recorded test: the lesson's earlier results read
// back from the scores file, its run count and averages, the high score, the characters
// missed and the test's own figures.

#include <cstdint>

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

// Lists the lesson's records from the scores file, in file order, with a pause for a key
// whenever the scrolling band is full of unseen lines (19 in the analysis's band) and one
// at the end; a file without records shows nothing and does not wait.
LessonTotals ListLessonScores(Keyfox& k, int lesson);

// The analysis screen of the record just written (the test's lesson, character set,
// missed characters and the WPM setting come from the program state). Returns after the
// final key.
void ShowAnalysis(Keyfox& k, const ScoreRecord& record);

}  // namespace keyfox

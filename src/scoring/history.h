#pragma once
// The past test scores (F2 on the main menu): every record of the scores file one line
// each, then a page of averages for all levels and for each lesson number; and the
// erasing of all scores (F3) after the user confirms.

#include <array>

#include "scoring/analysis.h"

namespace keyfox {

struct Keyfox;

// Lessons above this number (practice tests of many characters, damaged records) count
// in the averages for all levels only.
inline constexpr int kHighestAveragedLesson = 65;

// What the listing adds up for the averages page.
struct ScoreHistory {
  LessonTotals overall;
  std::array<LessonTotals, kHighestAveragedLesson + 1> lessons{};  // by lesson number; [0] unused

  void Add(const ScoreRecord& record);
};

// F2: the listing page, the averages page and a last key; then the main-menu entry.
[[noreturn]] void ShowPastScores(Keyfox& k);
// Lists every record of the scores file at the cursor, pausing for a key after every 21
// lines and once at the end, then clears the scrolling band. A damaged end (bytes after
// the last whole record) is said in one line after the records. A file without records
// or damage shows nothing and does not wait.
ScoreHistory ListAllScores(Keyfox& k);
// The averages for all levels and the line of each lesson that has runs, pausing for a
// key and clearing the band whenever it is full (21 lines, those for all levels counted).
// Without any record it says that no scores exist.
void ShowAverages(Keyfox& k, const ScoreHistory& history);

// F3: asks for confirmation and deletes the scores file on "Y" or "y"; then the
// main-menu entry.
[[noreturn]] void EraseScores(Keyfox& k);

}  // namespace keyfox

#pragma once
// Turning a finished copy test into the figures of its score record. The score measures
// the "LEVEL OF DIFFICULTY": it grows with the percentage of right groups, the characters
// sent and the speed of the answers, and shrinks with a wider character gap and with the
// characters being displayed.

#include <cstdint>

#include "platform/host.h"
#include "scoring/records/scores_file.h"

namespace keyfox {

struct Keyfox;

// What a test's figures come to. All reals are single precision, as the record keeps them.
struct ScoreFigures {
  int percentCorrect = 0;
  float secondsPerCharacter = 0;
  std::int32_t score = 0;
};

struct ScoreInputs {
  int right = 0;
  int wrong = 0;
  int charactersSent = 0;
  double elapsedSeconds = 0;
  int spaceMultiplier = 1;
  bool displayOn = false;
};

// The clock runs in ticks: nothing shorter than one tick can be measured, and an answer
// typed ahead during the sending is read the moment the sending ends (elapsed 0).
inline constexpr double kShortestMeasurableSeconds = 1.0 / kTicksPerSecond;

// Whether the test has figures to score: at least one group scored and one character
// sent. A test without them is not recorded.
bool CanBeScored(int right, int wrong, int charactersSent);

// Percentage = whole part of RIGHT / (RIGHT + WRONG) x 100; seconds per character = elapsed /
// count; score = whole part of (percentage x count x 0.01 / seconds per character), divided
// by the space multiplier, halved with the display on, and rounded half to even. Needs
// CanBeScored; an elapsed time under one tick counts as one tick, a multiplier under 1 as 1.
ScoreFigures ComputeFigures(const ScoreInputs& inputs);

// Fills the record of the test that has just ended from the copy test state and the
// sending settings, and stamps it with the clock's date and time. For a practice test the
// lesson number becomes 27 plus the length of the character set, for the record and for
// everything shown after it.
ScoreRecord ComputeScore(Keyfox& k);

// Computes the record of the test that has just ended and appends it to the scores file;
// returns the record as written.
ScoreRecord AppendScore(Keyfox& k);

// Prints the record's line at the cursor, ending with a line end.
void FormatScoreLine(Keyfox& k, const ScoreRecord& record);

}  // namespace keyfox

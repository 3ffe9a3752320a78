#include "scoring/score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "morse/settings.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "scoring/records/scores_file.h"
#include "scoring/scores_file_wait.h"
#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

// Rounded half to even and held within 32 bits: a damaged clock could otherwise make a
// score that no record can hold.
std::int32_t ToScore(double value) {
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(RoundHalfEven(std::clamp(value, kLowest, kHighest)));
}

std::int16_t ToInt16(long long value) {
  return static_cast<std::int16_t>(std::clamp<long long>(
      value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// Month, day and the last two digits of the year: 7 March 1996 is "03-07-96".
std::string DateText(const ClockReading& now) {
  return TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + TwoDigits(now.year % 100);
}

// Hours 00 to 23 and minutes.
std::string TimeText(const ClockReading& now) {
  const int seconds = std::clamp(static_cast<int>(std::floor(now.secondsSinceMidnight)), 0, 86399);
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60);
}

}  // namespace

bool CanBeScored(int right, int wrong, int charactersSent) {
  return right + wrong > 0 && charactersSent > 0;
}

ScoreFigures ComputeFigures(const ScoreInputs& in) {
  ScoreFigures figures;
  const float fractionRight =
      static_cast<float>(in.right) / static_cast<float>(in.right + in.wrong);
  figures.percentCorrect = static_cast<int>(std::floor(fractionRight * 100.0f));
  const auto elapsed = static_cast<float>(std::max(in.elapsedSeconds, kShortestMeasurableSeconds));
  const auto count = static_cast<float>(in.charactersSent);
  figures.secondsPerCharacter = elapsed / count;
  float score = std::floor(static_cast<float>(figures.percentCorrect) * count * 0.01f /
                           figures.secondsPerCharacter);
  score /= static_cast<float>(std::max(in.spaceMultiplier, 1));
  if (in.displayOn) score /= 2.0f;
  figures.score = ToScore(score);
  return figures;
}

ScoreRecord ComputeScore(Keyfox& k) {
  CopyTestState& test = k.test;
  if (test.practiceTest)
    test.lessonNumber = kSpecialSignalsLesson + static_cast<int>(test.characterSet.size());

  ScoreInputs inputs;
  inputs.right = test.right;
  inputs.wrong = test.wrong;
  inputs.charactersSent = test.charactersSent;
  inputs.elapsedSeconds = test.elapsedTime_s;
  // While a prompt is open its setting reads 0; the one in force before counts.
  inputs.spaceMultiplier = SpaceMultiplierForScore(k.settings);
  inputs.displayOn = k.settings.display;
  const ScoreFigures figures = ComputeFigures(inputs);

  const ClockReading now = k.host.Now();
  ScoreRecord record;
  record.lesson = ToInt16(test.lessonNumber);
  record.date = DateText(now);
  record.time = TimeText(now);
  record.percentCorrect = ToInt16(figures.percentCorrect);
  record.tone = k.settings.storedTone;
  record.wpm = ToInt16(SpeedForRecord(k.settings));
  record.spaceMultiplier = k.settings.storedSpaceMultiplier;
  record.score = figures.score;
  record.secondsPerCharacter = figures.secondsPerCharacter;
  record.missed = FixedField(test.missed, kScoreRecordMissedSize);
  return record;
}

ScoreRecord AppendScore(Keyfox& k) {
  // Failures from here on are run-time errors; RecordFile never leaves a torn record
  // behind, so the earlier records stay as they were. A lock held by another program is
  // waited for with the program alive, and given up after a while (ScoresFileInUse).
  ScoresFileWait wait(k, kScoresFileWaitRow);
  ScoresFileAppend append(wait.AsLockWait());
  const ScoreRecord record = ComputeScore(k);
  append.Write(record);
  return record;
}

void FormatScoreLine(Keyfox& k, const ScoreRecord& record) {
  k.screen.PrintLine(ScoreLine(record));
}

}  // namespace keyfox

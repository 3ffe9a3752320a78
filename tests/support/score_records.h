#pragma once
// Score records for tests: one recorded test with the fields a test does not look at kept
// at usual values, and a scores file made of records.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "scoring/records/scores_file.h"

namespace keyfox::testing {

// Lesson 5 on 7 March 1996 at 14:05: 85 percent at 20 WPM, score 57, half a second per
// character, Q and Z missed; always at 1100 Hz and multiplier 3.
struct RecordedTest {
  std::int16_t lesson = 5;
  std::string date = "03-07-96";
  std::string time = "14:05";
  std::int32_t score = 57;
  std::int16_t percentCorrect = 85;
  std::int16_t wpm = 20;
  float secondsPerCharacter = 0.5f;
  std::string missed = "QZ";
};

inline ScoreRecord ScoreRecordOf(const RecordedTest& test) {
  ScoreRecord record;
  record.lesson = test.lesson;
  record.date = test.date;
  record.time = test.time;
  record.percentCorrect = test.percentCorrect;
  record.tone = 1100;
  record.wpm = test.wpm;
  record.spaceMultiplier = 3;
  record.score = test.score;
  record.secondsPerCharacter = test.secondsPerCharacter;
  record.missed = test.missed;
  return record;
}

// Every field of the record is the recorded test's (the missed characters blank-filled).
inline void ExpectRecordOf(const ScoreRecord& record, const RecordedTest& test) {
  const ScoreRecord expected = ScoreRecordOf(test);
  EXPECT_EQ(record.lesson, expected.lesson);
  EXPECT_EQ(record.date, expected.date);
  EXPECT_EQ(record.time, expected.time);
  EXPECT_EQ(record.percentCorrect, expected.percentCorrect);
  EXPECT_EQ(record.tone, expected.tone);
  EXPECT_EQ(record.wpm, expected.wpm);
  EXPECT_EQ(record.spaceMultiplier, expected.spaceMultiplier);
  EXPECT_EQ(record.score, expected.score);
  EXPECT_EQ(record.secondsPerCharacter, expected.secondsPerCharacter);
  EXPECT_EQ(record.missed, (expected.missed + "        ").substr(0, 8));
}

inline std::string RecordBytes(const ScoreRecord& record) {
  const ScoreRecordBytes bytes = EncodeScoreRecord(record);
  return std::string(bytes.begin(), bytes.end());
}

// The records one after another, as the scores file holds them.
inline std::string ScoresFileBytes(std::span<const ScoreRecord> records) {
  std::string bytes;
  for (const ScoreRecord& record : records) bytes += RecordBytes(record);
  return bytes;
}

}  // namespace keyfox::testing

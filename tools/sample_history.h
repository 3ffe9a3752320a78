#pragma once
// A made-up but plausible training history for the scores report: a learner who works
// through the first lessons, some word tests, the special signals and a practice set,
// a few tests a day, getting more right, faster and quicker to answer as the days pass,
// and missing the hard characters of each set most. The same seed gives the same history.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "scoring/records/scores_file.h"
#include "training/state/lesson_table.h"
#include "training/state/word_lists.h"

namespace keyfox::sample {

struct HistoryShape {
  CivilDate start{2026, 3, 2};
  int days = 28;
  int testsPerDay = 3;  // on average; some days have none
  unsigned seed = 1;
};

// Characters learners confuse most, hardest first: the long runs of dits and the
// mirror-image pairs.
inline constexpr std::string_view kHardCharacters = "H5S4V6B3YQZXJPLF2C7G9D8K1";

inline double Uniform(std::mt19937& random) {
  return static_cast<double>(random() >> 8) / 16777216.0;
}

// The characters a test of the lesson draws from.
inline std::string CharacterSetOf(int lesson) {
  if (lesson >= 1 && lesson <= kLessonCount - 1)
    return std::string(kLessons[static_cast<std::size_t>(lesson - 1)].characterSet);
  if (lesson >= kFirstWordLesson && lesson < kFirstWordLesson + kWordPages * kListsPerPage - 1) {
    const int index = lesson - kFirstWordLesson;
    std::string letters;
    for (const auto word : kWordData[static_cast<std::size_t>(index / kListsPerPage)]
                                    [static_cast<std::size_t>(index % kListsPerPage)]
                                        .words) {
      for (const char ch : word) {
        if (letters.find(ch) == std::string::npos) letters += ch;
      }
    }
    return letters;
  }
  return "CQSOARVKBDXFM";  // the special signals' letters
}

// Up to eight missed characters, the hard ones of the set first more often than not.
inline std::string MissedOf(const std::string& set, int count, std::mt19937& random) {
  std::string ranked;
  for (const char ch : kHardCharacters) {
    if (set.find(ch) != std::string::npos) ranked += ch;
  }
  for (const char ch : set) {
    if (ranked.find(ch) == std::string::npos) ranked += ch;
  }
  std::string missed;
  for (int n = 0; n < count && missed.size() < ranked.size(); ++n) {
    // Skewed towards the front of the ranking.
    auto at = static_cast<std::size_t>(std::pow(Uniform(random), 2.2) *
                                       static_cast<double>(ranked.size()));
    while (missed.find(ranked[at]) != std::string::npos) at = (at + 1) % ranked.size();
    missed += ranked[at];
  }
  return missed.substr(0, kScoreRecordMissedSize);
}

inline std::string TwoDigits(int value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// The lessons the learner works on by the day, in the order they come up.
inline int PickLesson(int day, int days, std::mt19937& random) {
  const double progress = static_cast<double>(day) / std::max(1, days - 1);
  const double roll = Uniform(random);
  if (progress > 0.45 && roll < 0.08) return kSpecialSignalsLesson;
  if (progress > 0.3 && roll < 0.14)
    return kSpecialSignalsLesson + 6;  // a practice set of six characters
  if (progress > 0.5 && roll < 0.34)
    return kFirstWordLesson + static_cast<int>(Uniform(random) * 3);
  // The newest lesson most, earlier ones for revision.
  const int newest = 1 + static_cast<int>(progress * 4.99);
  const int back = Uniform(random) < 0.6 ? 0 : 1 + static_cast<int>(Uniform(random) * 2);
  return std::max(1, newest - back);
}

inline std::vector<ScoreRecord> MakeHistory(const HistoryShape& shape) {
  std::mt19937 random(shape.seed);
  std::vector<ScoreRecord> records;
  std::vector<int> runsOfLesson(300, 0);
  for (int day = 0; day < shape.days; ++day) {
    const CivilDate date = AddDays(shape.start, day);
    const double progress = static_cast<double>(day) / std::max(1, shape.days - 1);
    // Some days off; the others have one or two sessions.
    const int tests =
        Uniform(random) < 0.15
            ? 0
            : std::max(1, static_cast<int>(shape.testsPerDay * (0.5 + Uniform(random))));
    int minute = 17 * 60 + static_cast<int>(Uniform(random) * 180);
    for (int test = 0; test < tests; ++test) {
      const int lesson = PickLesson(day, shape.days, random);
      const int runs = runsOfLesson[static_cast<std::size_t>(lesson)]++;
      const double skill = 1 - std::exp(-runs / 3.0);
      const double percent =
          std::clamp(58 + 36 * skill + (Uniform(random) - 0.5) * 14, 20.0, 100.0);
      const double seconds =
          std::max(0.35, 1.25 - 0.55 * skill - 0.2 * progress + (Uniform(random) - 0.5) * 0.15);
      const int wpm = 12 + static_cast<int>(progress * 7 + Uniform(random));
      ScoreRecord record;
      record.lesson = static_cast<std::int16_t>(lesson);
      record.date = TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" + TwoDigits(date.year);
      record.time = TwoDigits(minute / 60 % 24) + ":" + TwoDigits(minute % 60);
      record.percentCorrect = static_cast<std::int16_t>(percent);
      record.tone = 700;
      record.wpm = static_cast<std::int16_t>(wpm);
      record.spaceMultiplier = 3;
      record.score = static_cast<std::int32_t>(std::floor(record.percentCorrect / seconds) / 3);
      record.secondsPerCharacter = static_cast<float>(seconds);
      record.missed =
          FixedField(MissedOf(CharacterSetOf(lesson), (100 - record.percentCorrect) / 6, random),
                     kScoreRecordMissedSize);
      records.push_back(record);
      minute += 6 + static_cast<int>(Uniform(random) * 20);
    }
  }
  return records;
}

}  // namespace keyfox::sample

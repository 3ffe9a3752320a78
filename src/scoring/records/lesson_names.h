#pragma once
// What a recorded lesson number stands for, in words: the number tells a lesson, the
// special signals, a practice set (by its size) or a word list apart, as the program
// gives the numbers out when it records a test.

#include <string>

#include "scoring/state/copy_test_state.h"

namespace keyfox {

enum class LessonKind { kLesson, kSpecialSignals, kPractice, kWordTest, kUnknown };

struct LessonName {
  LessonKind kind = LessonKind::kUnknown;
  std::string title;   // "Lesson #3", "Special signals", "Practice, 5 characters", "Word test #38"
  std::string detail;  // the lesson's text or the list's words; may be empty
  // A practice set of this many characters is recorded under the same number (11 to 37 for
  // the word tests 38 to 64); 0 when no practice set shares it.
  int sharedWithPracticeOf = 0;
};

// The practice set a lesson number above the special signals stands for holds this many
// characters; a set holds each character once, so no number is above this one.
inline constexpr int kHighestRecordedLesson = kSpecialSignalsLesson + 255;

LessonName NameOfLesson(int lesson);

}  // namespace keyfox

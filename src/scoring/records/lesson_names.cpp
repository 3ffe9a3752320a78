/*
 * Turns a recorded lesson number into a title and detail by testing ranges in order (lessons from
 * 1, special signals, word lists, practice sets), so a number in the word-list range is named as a
 * word test and only notes the practice size it shares.
 */
#include "scoring/records/lesson_names.h"

#include <cstddef>

#include "training/state/lesson_table.h"
#include "training/state/word_lists.h"

namespace keyfox {
namespace {

constexpr int kLastWordLesson = WordLessonNumber(kWordPages, kListsPerPage);

int PracticeSetSize(int lesson) { return lesson - kSpecialSignalsLesson; }

std::string PracticeTitle(int lesson) {
  const int size = PracticeSetSize(lesson);
  return "Practice, " + std::to_string(size) + (size == 1 ? " character" : " characters");
}

// The words of the list as the word-test menu shows them, separated by blanks.
std::string WordListText(int lesson) {
  // Word lists are numbered page by page: the offset from the first word lesson divided by the
  // lists per page gives the page, and the remainder gives the list on it; offset 0 is list 0 of
  // page 0.
  const int index = lesson - kFirstWordLesson;
  const WordEntry& entry = kWordData[static_cast<std::size_t>(index / kListsPerPage)]
                                    [static_cast<std::size_t>(index % kListsPerPage)];
  std::string text;
  for (int word = 0; word < entry.count; ++word) {
    if (!text.empty()) text += ' ';
    text += entry.words[static_cast<std::size_t>(word)];
  }
  return text;
}

}  // namespace

LessonName NameOfLesson(int lesson) {
  const std::string number = std::to_string(lesson);
  if (lesson >= 1 && lesson < kSpecialSignalsLesson) {
    return {LessonKind::kLesson, "Lesson #" + number,
            std::string(kLessons[static_cast<std::size_t>(lesson - 1)].text), 0};
  }
  if (lesson == kSpecialSignalsLesson) {
    return {LessonKind::kSpecialSignals, "Special signals", "", 0};
  }
  if (lesson >= kFirstWordLesson && lesson <= kLastWordLesson) {
    return {LessonKind::kWordTest, "Word test #" + number, WordListText(lesson),
            PracticeSetSize(lesson)};
  }
  if (lesson > kSpecialSignalsLesson && lesson <= kHighestRecordedLesson) {
    return {LessonKind::kPractice, PracticeTitle(lesson), "", 0};
  }
  return {LessonKind::kUnknown, "Lesson #" + number, "", 0};
}

}  // namespace keyfox

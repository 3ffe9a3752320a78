#pragma once
// The 27 lessons: the lesson menu in three pages of nine, the lesson screen, and the
// hand-over of the lesson's character set to the copy test.

#include "shell/base/navigation.h"
#include "training/state/lesson_table.h"

namespace keyfox {

struct Keyfox;

namespace nav {
inline constexpr NavState kSelectLesson{"SelectLesson"};
inline constexpr NavState kRunLesson{"RunLesson"};
}  // namespace nav

inline constexpr int kLessonsPerPage = 9;
inline constexpr int kLessonPages = 3;

// The lesson of a number from 1 to 27.
const Lesson& LessonByNumber(int number);

// Main-menu choice 1 and F6 on the lesson menu: shows the next page of the lesson menu
// (the main-menu entry after the third) and runs the lesson chosen on it. Never returns.
[[noreturn]] void LessonSelection(Keyfox& k);

// The screens of the "SelectLesson" and "RunLesson" states, for PaintScreen. Painting the
// lesson menu turns its page: 1, 2, 3, then 0 (nothing drawn but the title).
void PaintLessonMenu(Keyfox& k);
void PaintLessonScreen(Keyfox& k);
// The function keys of the lesson menu and of the lesson screen (F8 is off for the
// special signals, whose help lines start a row lower).
KeySet LessonMenuKeys(const Keyfox& k);
KeySet LessonKeys(const Keyfox& k);

}  // namespace keyfox

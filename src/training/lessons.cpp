/*
 * Runs the lesson menu and the lesson screen. Painting the menu advances a page counter.
 * LessonSelection reads a choice from 1 to 9 and turns it into a lesson number on that page. It
 * then hands the lesson's character set to the copy test, or hands lesson 27 to the special
 * signals. The page texts stored while painting are what the lesson screen later centres on row 4.
 */
#include "training/lessons.h"

#include <string>

#include "morse/settings.h"
#include "platform/number_format.h"
#include "scoring/copy_test.h"
#include "shell/base/input.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"
#include "training/special_signals.h"

namespace keyfox {
namespace {

using enum FunctionKey;
constexpr FunctionKey kMenuKeys[] = {kF6, kF12};
constexpr FunctionKey kLessonKeys[] = {kF1, kF4, kF5, kF8, kF9, kF10, kF11, kF12};
constexpr FunctionKey kSignalsKeys[] = {kF1, kF4, kF5, kF9, kF10, kF11, kF12};
constexpr int kLessonHelpRow = 17;
constexpr int kSignalsHelpRow = 18;

constexpr int kFirstMenuRow = 3;
constexpr int kMenuColumn = 6;

// The position (1 to 9) a lesson has on its page.
int PagePosition(int lesson) { return (lesson - 1) % kLessonsPerPage + 1; }

}  // namespace

KeySet LessonMenuKeys(const Keyfox&) { return {kMenuKeys, {}, 0}; }

KeySet LessonKeys(const Keyfox& k) {
  if (k.test.lessonNumber == kSpecialSignalsLesson)
    return {kSignalsKeys, kSignalsKeys, kSignalsHelpRow};
  return {kLessonKeys, kLessonKeys, kLessonHelpRow};
}

const Lesson& LessonByNumber(int number) {
  return kLessons.at(static_cast<std::size_t>(number - 1));
}

void LessonSelection(Keyfox& k) {
  EnterState(k, nav::kSelectLesson);
  // F6 on the third page turned the page over to 0.
  if (k.training.lessonPage == 0) JumpTo(Target::kMainMenu);
  const int position = GetMenuChoice(k, kLessonsPerPage);
  // Example: choice 4 on page 2 gives 4 + 9 x 1 = lesson 13.
  const int lesson = position + kLessonsPerPage * (k.training.lessonPage - 1);
  k.test.lessonNumber = lesson;
  EnterState(k, nav::kRunLesson);
  // RunSpecialSignals never returns, so the steps below run only for lessons 1 to 26.
  if (lesson == kSpecialSignalsLesson) RunSpecialSignals(k);
  const std::string characterSet(LessonByNumber(lesson).characterSet);
  ShowTestCharacters(k, characterSet);
  k.test.characterSet = characterSet;
  StartCharacterTest(k);
}

void PaintLessonMenu(Keyfox& k) {
  Screen& screen = k.screen;
  screen.Cls();
  CenterText(k, 1, "************ LESSONS ************");
  int& page = k.training.lessonPage;
  // Each paint turns the page, so a repaint does too; after page 3 the page becomes 0 and only the
  // title is drawn, which LessonSelection takes as the way back to the main menu.
  if (++page > kLessonPages) {
    page = 0;
    return;
  }
  for (int position = 1; position <= kLessonsPerPage; ++position) {
    const Lesson& lesson = LessonByNumber(position + kLessonsPerPage * (page - 1));
    // Stored by position so that PaintLessonScreen can find the text again from the lesson number
    // alone.
    k.training.pageTexts[static_cast<std::size_t>(position)] = std::string(lesson.text);
    screen.Locate(kFirstMenuRow + 2 * (position - 1), kMenuColumn);
    screen.Print(PaddedNumber(position));
    screen.Print("  LESSON #");
    screen.Print(PaddedNumber(lesson.number));
    screen.Print(" ( ");
    screen.Print(lesson.text);
    screen.PrintLine(" )");
  }
  screen.Locate(21, 7);
  LowBlockCursor(k);
  screen.PrintLine("PRESS F6 FOR ADDITIONAL LESSONS");
  ShowMenuChoiceLine(k, "ENTER CHOICE (1 TO 9)");
}

void PaintLessonScreen(Keyfox& k) {
  const int lesson = k.test.lessonNumber;
  ShowLessonHeader(k, lesson);
  // Example: lesson 13 is at position (13 - 1) % 9 + 1 = 4 on its page.
  CenterText(k, 4, k.training.pageTexts[static_cast<std::size_t>(PagePosition(lesson))]);
  ShowSettingsPanel(k);
  ShowHelpLines(k);
}

}  // namespace keyfox

#pragma once
// Where the user is in the lesson, practice and word-list menus.

#include <array>
#include <string>

namespace keyfox {

struct TrainingState {
  int lessonPage = 0;                     // 0..3; raised by each showing of the lesson menu
  std::array<std::string, 10> pageTexts;  // lesson texts of the page on screen, by position 1..9
  int wordPage = 0;                       // 0..3 for the word-list menu
  int practiceChoice = 0;                 // 1 HEAR WHAT YOU TYPE, 2 TYPE WHAT YOU HEAR

  // The menus start again at their first page.
  void ResetExercise() {
    lessonPage = 0;
    wordPage = 0;
  }
};

}  // namespace keyfox

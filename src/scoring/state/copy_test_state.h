#pragma once
// The state of the copy test, kept for the whole run; the main-menu entry clears the
// part that belongs to one exercise.

#include <array>
#include <string>
#include <vector>

namespace keyfox {

inline constexpr int kWordTableSize = 271;
// The lesson number of the special signals; a practice test records 27 plus the number
// of its characters.
inline constexpr int kSpecialSignalsLesson = 27;

struct CopyTestState {
  std::string characterSet;  // what groups are drawn from (word mode: shown only)
  int wordBaseIndex = 0;     // 0 = character mode; 261 = any of the 260 words
  int listLength = 0;        // entries of the chosen list
  std::array<std::string, kWordTableSize> wordTable;
  std::string group;  // being sent and expected back
  int groupSize = 0;
  std::string lastDrawn;  // the character drawn last; empty until the first draw
  // The character set the last group was drawn from. F7 may replace the set (even leave it
  // empty) after that; a practice test is recorded under the set its groups came from.
  std::string drawnFrom;
  bool setReplaced = false;  // new practice characters came in since the group was drawn
  std::string answer;        // typed so far, in capitals
  int right = 0;
  int wrong = 0;
  int charactersSent = 0;
  double answerStartTime_s = 0;  // since midnight, when the last sending ended
  double elapsedTime_s = 0;      // set when the test ends
  std::string missed;            // each missed character once, in order of first miss
  std::vector<int> missTally;    // misses beyond the first, per position of `missed`
  bool startPromptShown = false;
  bool practiceTest = false;
  int lessonNumber = 0;

  // The part that belongs to one exercise; the character set, group size and lesson
  // number are set again by whatever starts the next test.
  void ResetExercise() {
    wordTable = {};
    right = 0;
    wrong = 0;
    missed.clear();
    missTally.clear();
    drawnFrom.clear();
    elapsedTime_s = 0;
    wordBaseIndex = 0;
    startPromptShown = false;
    practiceTest = false;
  }
};

}  // namespace keyfox

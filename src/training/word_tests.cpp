#include "training/word_tests.h"

#include <string>

#include "morse/settings.h"
#include "platform/number_format.h"
#include "scoring/copy_test.h"
#include "shell/base/input.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {
namespace {

using enum FunctionKey;
constexpr FunctionKey kMenuKeys[] = {kF6, kF12};
constexpr FunctionKey kWordTestKeys[] = {kF1, kF4, kF5, kF9, kF10, kF11, kF12};
constexpr int kWordTestHelpRow = 18;

constexpr int kMenuColumn = 4;

// Stores the page's words in the word table from entry 90 x (page - 1) + 1 on, and lists
// each entry on rows 4, 6, ..., 20: its number, two blanks and its words.
void ShowWordLists(Keyfox& k, int page) {
  int index = kWordsPerPage * (page - 1);
  int row = 2;
  int number = 0;
  for (const WordEntry& entry : kWordData[static_cast<std::size_t>(page - 1)]) {
    std::string line;
    for (int n = 0; n < entry.count; ++n) {
      const std::string_view word = entry.words[static_cast<std::size_t>(n)];
      k.test.wordTable[static_cast<std::size_t>(++index)] = std::string(word);
      line += word;
      line += ' ';
    }
    row += 2;
    ++number;
    k.screen.Locate(row, kMenuColumn);
    k.screen.Print(PaddedNumber(number));
    k.screen.Print("  ");
    k.screen.PrintLine(line);
  }
  k.screen.Locate(22, kMenuColumn);
  k.screen.SetCursorVisible(true);
  k.screen.PrintLine("PRESS F6 FOR ADDITIONAL WORD LIST");
  k.screen.Locate(24, kMenuColumn);
  k.screen.Print("MAIN SCREEN F12");
  k.screen.Print(std::string(26, ' '));
  k.screen.Print("ENTER CHOICE (1 TO 9)");
}

// The chosen list's ten entries, each followed by one blank; for the random choice its
// text and the blanks of the nine empty entries after it.
std::string ListText(const CopyTestState& test) {
  std::string text;
  for (int n = 0; n < kWordsPerList; ++n) {
    text += test.wordTable[static_cast<std::size_t>(test.wordBaseIndex + n)];
    text += ' ';
  }
  return text;
}

}  // namespace

KeySet WordMenuKeys(const Keyfox&) { return {kMenuKeys, {}, 0}; }
KeySet WordTestKeys(const Keyfox&) { return {kWordTestKeys, kWordTestKeys, kWordTestHelpRow}; }

void PaintWordMenu(Keyfox& k) { ShowWordMenuHeader(k); }

void PaintWordTestScreen(Keyfox& k) {
  ShowWordTestHeader(k, k.test.lessonNumber);
  ShowHelpLines(k);
  ShowTestCharacters(k, k.test.characterSet);
  ShowSettingsPanel(k);
  ShowRunHeader(k);
  PickWord(k);
}

void WordTestMenu(Keyfox& k) {
  EnterState(k, nav::kSelectWords);
  // F6 on the third page turns it over to the main menu, which starts again at page 1.
  int& page = k.training.wordPage;
  if (++page > kWordPages) JumpTo(Target::kMainMenu);
  ShowWordLists(k, page);
  const int choice = GetMenuChoice(k, kListsPerPage);
  CopyTestState& test = k.test;
  test.wordBaseIndex = WordBaseIndex(page, choice);
  test.lessonNumber = WordLessonNumber(page, choice);
  test.listLength = kWordsPerList;
  test.characterSet = ListText(test);
  EnterState(k, nav::kRunWords);
  RunWordTest(k);
}

}  // namespace keyfox

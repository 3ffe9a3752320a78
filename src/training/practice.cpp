#include "training/practice.h"

#include "morse/settings.h"
#include "scoring/copy_test.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"
#include "training/send_mode.h"

namespace keyfox {
namespace {

using enum FunctionKey;
constexpr FunctionKey kMenuKeys[] = {kF12};
constexpr FunctionKey kSendModeKeys[] = {kF4, kF9, kF10, kF11, kF12};
constexpr FunctionKey kPracticeTestKeys[] = {kF1, kF4, kF5, kF7, kF8, kF9, kF10, kF11, kF12};
constexpr int kSendModeHelpRow = 20;
constexpr int kPracticeTestHelpRow = 16;
// The practice-character entry is F7's action.
constexpr FunctionKey kPracticeCharactersKey = kF7;

constexpr int kEntryRow = 14;
constexpr int kEntryColumn = 4;
// The typed line stays on its row: its cursor reaches column 80 at most, so the line
// never runs into the score and help lines below.
constexpr std::size_t kLongestEntry = kScreenCols - kEntryColumn;

char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An empty line is not taken: the entry reads again at the same place.
std::string ReadPracticeLine(Keyfox& k) {
  for (;;) {
    k.screen.Locate(kEntryRow, kEntryColumn);
    LowBlockCursor(k);
    std::string line = ReadLine(k, kLongestEntry);
    if (!line.empty()) return line;
  }
}

}  // namespace

std::string PracticeCharactersOf(std::string_view line) {
  std::string set;
  for (const char typed : line) {
    const char c = Capital(typed);
    if (kRejectedCharacters.find(c) != std::string_view::npos) continue;
    if (set.find(c) == std::string::npos) set.push_back(c);
  }
  return set;
}

KeySet PracticeMenuKeys(const Keyfox&) { return {kMenuKeys, {}, 0}; }

KeySet PracticeKeys(const Keyfox& k) {
  if (k.training.practiceChoice == kSendModePractice)
    return {kSendModeKeys, kSendModeKeys, kSendModeHelpRow};
  return {kPracticeTestKeys, kPracticeTestKeys, kPracticeTestHelpRow};
}

void PaintPracticeMenu(Keyfox& k) {
  ShowPracticeHeader(k);
  k.screen.Locate(13, kTextColumn);
  k.screen.PrintLine("1. HEAR WHAT YOU TYPE");
  k.screen.Locate(15, kTextColumn);
  k.screen.PrintLine("2. TYPE WHAT YOU HEAR");
  ShowMenuChoiceLine(k, "ENTER CHOICE (1 OR 2)");
}

void PaintPracticeScreen(Keyfox& k) {
  ShowPracticeHeader(k);
  ShowSettingsPanel(k);
  ShowHelpLines(k);
}

void PracticeSelection(Keyfox& k) {
  EnterState(k, nav::kSelectPractice);
  k.training.practiceChoice = GetMenuChoice(k, 2);
  EnterState(k, nav::kRunPractice);
  if (k.training.practiceChoice == kSendModePractice) RunSendMode(k);
  // Recorded under 27 plus the number of practice characters.
  k.test.practiceTest = true;
  CenterText(k, 4, "TYPE WHAT YOU HEAR");
  // As F7 runs it: a press of F7 during the entry waits until the entry is done.
  RunKeyAction(k, kPracticeCharactersKey);
  k.test.wordBaseIndex = 0;
  StartCharacterTest(k);
}

void EnterPracticeCharacters(Keyfox& k) {
  SaveCursor(k);
  {
    const HeldKeys held(k.traps, {kF9, kF10});
    ClearWorkArea(k);
    k.screen.Locate(12, 4);
    k.screen.PrintLine("ENTER CHARACTERS THAT");
    k.screen.Locate(13, 4);
    k.screen.PrintLine("YOU NEED PRACTICE ON");
    k.test.characterSet = PracticeCharactersOf(ReadPracticeLine(k));
    // A group being read when F7 came belongs to the old set: the test draws a new one.
    k.test.setReplaced = true;
    ShowTestCharacters(k, k.test.characterSet);
    ShowRunHeader(k);
    RestoreCursor(k);
  }
  // F9 and F10 pressed during the entry act as soon as it lets them go, before anything
  // else asks the user (the first entry of a test is followed by the group-size question).
  StepPoint(k);
}

}  // namespace keyfox

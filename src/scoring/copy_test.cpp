#include "scoring/copy_test.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "morse/prompts.h"
#include "morse/sender.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "scoring/analysis.h"
#include "scoring/score.h"
#include "scoring/records/scores_file.h"
#include "shell/base/error_handler.h"
#include "shell/base/input.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {
namespace {

constexpr int kCountThatEndsTheTest = 100;
constexpr int kAnyWordBase = 261;
constexpr int kWordsInAllLists = 260;
// F7 is the practice-character entry: the test asks it for characters when it has none.
constexpr FunctionKey kPracticeCharactersKey = FunctionKey::kF7;
constexpr int kFirstPrintable = 32;

constexpr int kScoreRow = 15;

constexpr std::string_view kNoCharactersMessage = "NONE OF THE CHARACTERS ENTERED CAN BE SENT.";

// What the cycle does after a group's answer has been read.
enum class Next { kNewGroup, kSend };

// How reading an answer ended.
enum class Answer {
  kComplete,         // Enter, or as many characters as the group has
  kSetChanged,       // the character set no longer holds what was drawn (F7)
  kGroupSizeChanged  // the characters at a time changed under the group (F8)
};

bool InCharacterMode(const Keyfox& k) { return k.test.wordBaseIndex == 0; }

// A position from 1 to length, each equally likely: the whole part of a random fraction
// times the length, plus 1, drawn again should rounding ever carry it past the end.
int DrawPosition(Keyfox& k, int length) {
  for (;;) {
    const auto position =
        static_cast<int>(std::floor(k.random.NextFraction() * static_cast<float>(length) + 1.0f));
    if (position <= length) return position;
  }
}

// The practice-character entry, as F7 runs it.
void AskForPracticeCharacters(Keyfox& k) { RunKeyAction(k, kPracticeCharactersKey); }

// Two entries in a row that left nothing to draw from: the test is given up, and the user
// is told why before the main menu.
[[noreturn]] void LeaveWithoutCharacters(Keyfox& k) {
  ClearWorkArea(k);
  k.screen.Locate(kPromptRow, kTextColumn);
  k.screen.Print(kNoCharactersMessage);
  ShowReturnPrompt(k);
  WaitForKey(k);
  JumpTo(Target::kMainMenu);
}

// A group cannot be drawn from nothing: the user is asked for practice characters again,
// and when that still leaves the set empty the test is given up rather than asking
// without end.
void EnsureCharactersToDraw(Keyfox& k) {
  if (!k.test.characterSet.empty()) return;
  AskForPracticeCharacters(k);
  if (k.test.characterSet.empty()) LeaveWithoutCharacters(k);
}

void NewGroup(Keyfox& k) {
  CopyTestState& test = k.test;
  test.groupSize = static_cast<int>(RoundHalfEven(k.settings.charactersAtATime));
  test.group.clear();
  ShowRunHeader(k);
  EnsureCharactersToDraw(k);
  test.setReplaced = false;
  test.drawnFrom = test.characterSet;
  for (int drawn = 0; drawn < test.groupSize; ++drawn) {
    const int position = DrawPosition(k, static_cast<int>(test.characterSet.size()));
    test.lastDrawn = test.characterSet.substr(static_cast<std::size_t>(position - 1), 1);
    test.group += test.lastDrawn;
  }
}

void SendGroup(Keyfox& k) {
  SendMorse(k, k.test.group);
  k.test.answerStartTime_s = k.host.Now().secondsSinceMidnight;
}

// F7 may have replaced the practice characters while the group was out: the group then
// belongs to the old set, even where the new set still holds what was drawn.
bool GroupFromCurrentSet(const CopyTestState& test) {
  if (test.setReplaced) return false;
  if (test.characterSet.empty()) return false;
  return test.lastDrawn.empty() || test.characterSet.find(test.lastDrawn) != std::string::npos;
}

// Removes the last typed character: blanks the answer on screen from where it starts and
// prints the rest again, which leaves the cursor just after it.
void EraseLastTyped(Keyfox& k) {
  std::string& answer = k.test.answer;
  if (answer.empty()) return;
  answer.pop_back();
  const int blanks = static_cast<int>(answer.size()) + 1;
  SaveCursor(k);
  const int answerColumn = k.savedCol - blanks;
  k.screen.Locate(k.savedRow, answerColumn);
  k.screen.SetCursorVisible(true);
  k.screen.Print(std::string(static_cast<std::size_t>(blanks), ' '));
  k.screen.Locate(k.savedRow, answerColumn);
  k.screen.Print(answer);
}

void TypeCharacter(Keyfox& k, std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
  const char typed = static_cast<char>(ch);
  k.screen.Print(std::string_view(&typed, 1));
  k.test.answer.push_back(typed);
}

Answer ReadAnswer(Keyfox& k) {
  CopyTestState& test = k.test;
  test.answer.clear();
  for (;;) {
    const std::optional<Key> key = PollKey(k);
    // Word mode draws nothing, so only a character test checks what F7 and F8 changed.
    if (InCharacterMode(k)) {
      if (!GroupFromCurrentSet(test)) return Answer::kSetChanged;
      if (k.settings.charactersAtATime != test.groupSize) return Answer::kGroupSizeChanged;
    }
    // Idle only after the checks, so a change made by a key action in this poll is
    // acted on before the program waits again.
    if (!key) {
      k.host.Idle();
      continue;
    }
    if (key->ch == kEnterCode) return Answer::kComplete;
    if (key->ch == kBackspaceCode) {
      EraseLastTyped(k);
    } else if (key->ch < kFirstPrintable) {
      // Esc, Tab, arrows and function keys that are off start the answer over; what
      // stands on the screen stays.
      test.answer.clear();
    } else {
      TypeCharacter(k, key->ch);
      if (static_cast<int>(test.answer.size()) >= test.groupSize) return Answer::kComplete;
    }
  }
}

// Each character of the group the answer did not match, listed once in the order of its
// first miss; later misses of it count in its tally. The list grows as far as it must.
void TallyMisses(CopyTestState& test) {
  test.missTally.resize(test.missed.size(), 0);
  const std::size_t size =
      std::min(static_cast<std::size_t>(std::max(test.groupSize, 0)), test.group.size());
  for (std::size_t position = 0; position < size; ++position) {
    const char expected = test.group[position];
    if (position < test.answer.size() && test.answer[position] == expected) continue;
    const auto listed = test.missed.find(expected);
    if (listed == std::string::npos) {
      test.missed.push_back(expected);
      test.missTally.push_back(0);
    } else {
      ++test.missTally[listed];
    }
  }
}

// Counts the answer; a count of exactly 100 ends the test here (its misses untallied).
bool ScoreGroup(Keyfox& k) {
  CopyTestState& test = k.test;
  const bool right = test.answer == test.group;
  ++(right ? test.right : test.wrong);
  // Required behaviour: exactly 100, not 100 or more. A count that jumps past 100 (a long
  // word) leaves the test running until F1.
  if (test.charactersSent == kCountThatEndsTheTest) EndTest(k);
  if (!right) TallyMisses(test);
  return right;
}

// A wrong group is sent again until it is answered right.
Next AfterScoring(Keyfox& k, bool right) {
  ShowRunHeader(k);
  if (InCharacterMode(k)) return right ? Next::kNewGroup : Next::kSend;
  if (right) PickWord(k);
  return Next::kSend;
}

// The user is told in plain words why the result is not kept (a full disk, a folder that
// cannot be written); the earlier records stay as they were.
void ShowResultNotStored(Keyfox& k, const RunTimeError& error) {
  const std::string folder = WorkFolderName();
  const std::string reason = FailureReason(error);
  std::cerr << "keyfox: cannot store the test's result in " << folder << ": " << error.what()
            << '\n';
  const std::string lines[] = {"The result of this test could not be stored in the folder", folder,
                               "because: " + reason + ".", "",
                               "Your scores stored before are kept."};
  // The analysis that follows is drawn in the test's colours, as always.
  const int foreground = k.screen.CurrentForeground();
  const int background = k.screen.CurrentBackground();
  ShowPlainFailure(k, lines, "Press any key to see this test's figures.");
  k.screen.Color(foreground, background);
}

struct TestRecord {
  ScoreRecord record;
  RecordStored stored = RecordStored::kYes;
};

// Appends the test's record to the scores file. A record that cannot be stored is no
// reason to start the program over: the user is told why and sees the test's figures,
// the record kept in memory.
TestRecord RecordTest(Keyfox& k) {
  try {
    return {AppendScore(k), RecordStored::kYes};
  } catch (const RunTimeError& error) {
    ShowResultNotStored(k, error);
    return {ComputeScore(k), RecordStored::kNo};
  }
}

[[noreturn]] void RunCycle(Keyfox& k, Next next) {
  for (;;) {
    if (next == Next::kNewGroup) NewGroup(k);
    SendGroup(k);
    switch (ReadAnswer(k)) {
      case Answer::kSetChanged: next = Next::kNewGroup; break;
      case Answer::kGroupSizeChanged: next = AfterScoring(k, true); break;
      case Answer::kComplete: next = AfterScoring(k, ScoreGroup(k)); break;
    }
  }
}

}  // namespace

void ShowRunHeader(Keyfox& k) {
  Screen& screen = k.screen;
  CopyTestState& test = k.test;
  if (!test.startPromptShown) {
    screen.Locate(kPromptRow, kTextColumn);
    screen.Print("Press any key to begin");
    WaitForKey(k);
    screen.Locate(kPromptRow, kTextColumn);
    screen.Print(std::string(60, ' '));
  }
  test.startPromptShown = true;
  screen.Locate(kPromptRow, kTextColumn);
  screen.Print("TYPE THE ");
  // The singular ends in a blank where the plural's longer line may still stand (F8 puts
  // back the work area it interrupted).
  const bool oneCharacter = k.settings.charactersAtATime == 1;
  screen.Print(oneCharacter ? "CHARACTER" : "CHARACTERS");
  screen.PrintLine(oneCharacter ? " THAT YOU HEAR " : " THAT YOU HEAR");
  screen.Locate(kScoreRow, kTextColumn);
  screen.Print("SCORE:  RIGHT ");
  screen.Print(PaddedNumber(test.right));
  screen.Print("   WRONG ");
  screen.PrintLine(PaddedNumber(test.wrong));
  screen.Locate(kTypingRow, 1);
  screen.Print(std::string(kScreenCols, ' '));
  screen.Locate(kTypingRow, kTextColumn);
}

void PickWord(Keyfox& k) {
  CopyTestState& test = k.test;
  int index = 0;
  if (test.wordBaseIndex == kAnyWordBase) {
    index = DrawPosition(k, kWordsInAllLists);
  } else {
    index = test.wordBaseIndex + DrawPosition(k, std::max(test.listLength, 1)) - 1;
  }
  test.group = test.wordTable[static_cast<std::size_t>(std::clamp(index, 0, kWordTableSize - 1))];
  test.groupSize = static_cast<int>(test.group.size());
}

void StartCharacterTest(Keyfox& k) {
  CopyTestState& test = k.test;
  test.missed.clear();
  test.missTally.clear();
  test.drawnFrom.clear();
  test.right = 0;
  test.wrong = 0;
  k.settings.charactersAtATime = 0;
  EnsureCharactersToDraw(k);
  if (k.settings.charactersAtATime < 1) PromptGroupSize(k);
  RunCycle(k, Next::kNewGroup);
}

void RunWordTest(Keyfox& k) { RunCycle(k, Next::kSend); }

void EndTest(Keyfox& k) {
  CopyTestState& test = k.test;
  const double now = k.host.Now().secondsSinceMidnight;
  // The clock went back across midnight since the last sending: no time can be taken.
  if (now < test.answerStartTime_s) JumpTo(Target::kMainMenu);
  test.elapsedTime_s = now - test.answerStartTime_s;
  // No group scored or nothing sent: there is nothing to divide by, so nothing to record.
  if (!CanBeScored(test.right, test.wrong, test.charactersSent)) JumpTo(Target::kMainMenu);
  // F7 may have replaced the practice characters since the last group was drawn, or left
  // none (F1 at the entry that asks again): the test is recorded and analysed under the
  // set its groups came from, and without such a set it is not recorded.
  if (test.practiceTest) {
    if (test.drawnFrom.empty()) JumpTo(Target::kMainMenu);
    test.characterSet = test.drawnFrom;
  }
  FunctionKeysOff(k);
  const TestRecord made = RecordTest(k);
  ShowAnalysis(k, made.record, made.stored);
  JumpTo(Target::kMainMenu);
}

}  // namespace keyfox

#include "shell/main_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "morse/morse_engine.h"
#include "platform/files.h"
#include "shell/credits.h"
#include "shell/input.h"
#include "shell/keyfox.h"
#include "shell/screen_helpers.h"
#include "training/lessons.h"

namespace keyfox {
namespace {

struct MenuEntry {
  int row;
  std::string_view text;
};

// Row 13 stays empty: the program has no choice 6.
constexpr std::array kMainMenu{
    MenuEntry{8, "1. LESSONS"},
    MenuEntry{9, "2. PRACTICE"},
    MenuEntry{10, "3. WORD TEST"},
    MenuEntry{11, "4. RUN LOGO SCREEN"},
    MenuEntry{12, "5. VIEW FILES"},
    MenuEntry{14, "7. HELP"},
    MenuEntry{15, "8. QUIT             ENTER CHOICE (1 TO 8)"},
};

constexpr std::string_view kMainTitle = "********* TAPWELL *********";
constexpr std::string_view kClosingFile = "Keyfox.asp";

void ResetLastExercise(Keyfox& k) {
  k.morseTable = {};
  k.test.wordTable = {};
  k.helpLines = {};
  k.settings.display = "OFF";
  k.test.right = 0;
  k.test.wrong = 0;
  k.test.missed.clear();
  k.test.missTally.clear();
  k.test.elapsedTime = 0;
  k.training.lessonPage = 0;
  k.training.wordPage = 0;
  k.test.wordBaseIndex = 0;
  k.test.startPromptShown = false;
  k.test.practiceTest = false;
}

void SetDefaultScreen(Keyfox& k) {
  k.screen.SetMode(DisplayMode::kText);
  k.screen.Color(7, 1);
  k.screen.Cls();
  k.screen.ResetPalette();
  k.screen.SetPalette(0, 1);
}

void LoadHelpLines(Keyfox& k) {
  for (std::size_t i = 0; i < k.helpLines.size(); ++i) k.helpLines[i] = std::string(kHelpLineTexts[i]);
}

void PaintMainMenu(Keyfox& k) {
  k.screen.Color(7);
  CenterText(k, 4, kMainTitle);
  ShowHelpLines(k);
  for (const auto& entry : kMainMenu) {
    k.screen.Locate(entry.row, 4);
    TallBlockCursor(k);
    k.screen.Print(entry.text);
  }
}

void PaintPracticeMenu(Keyfox& k) {
  ShowPracticeHeader(k);
  k.screen.Locate(13, 4);
  k.screen.PrintLine("1. HEAR WHAT YOU TYPE");
  k.screen.Locate(15, 4);
  k.screen.PrintLine("2. TYPE WHAT YOU HEAR");
  ShowMenuChoiceLine(k, "ENTER CHOICE (1 OR 2)");
}

int ReadMainMenuChoice(Keyfox& k) {
  constexpr int kNoSuchChoice = 6;
  for (;;) {
    const int choice = GetMenuChoice(k, 8);
    if (choice != kNoSuchChoice) return choice;
  }
}

}  // namespace

Target StartUp(Keyfox& k) {
  k.versionText = std::string(kVersionText);
  FunctionKeysOff(k);
  k.keyboard.clear();
  InitMorseEngine(k);
  TitleScreen(k);
  return Target::kMainMenu;
}

void TitleScreen(Keyfox& k) {
  k.screen.Cls();
  k.screen.SetMode(DisplayMode::kGraphics);
  k.screen.Color(7, 0);
  CenterText(k, 22, kTitleCreditLines[0]);
  CenterText(k, 23, kTitleCreditLines[1]);
  CenterText(k, 24, "PRESS ANY KEY FOR MAIN SCREEN");
  WaitForKey(k);
}

void EnterState(Keyfox& k, NavState state) {
  k.navState = state;
  EnableKeysForState(k);
  PaintScreen(k);
}

Target MainMenuEntry(Keyfox& k) {
  ResetLastExercise(k);
  InitMorseEngine(k);
  SetDefaultScreen(k);
  LoadHelpLines(k);
  EnterState(k, NavState::kMain);
  switch (ReadMainMenuChoice(k)) {
    case 1: return Target::kSelectLesson;
    case 4:
      TitleScreen(k);
      return Target::kMainMenu;
    case 8:
      ExitSequence(k);
      return Target::kEnd;
    default:
      // The lessons, practice, word tests and the file viewer are not in this program
      // yet: their choices come back to a fresh main menu.
      return Target::kMainMenu;
  }
}

void PaintScreen(Keyfox& k) {
  k.test.charactersSent = 0;
  switch (k.navState) {
    case NavState::kMain: PaintMainMenu(k); break;
    case NavState::kSelectLesson: PaintLessonMenu(k); break;
    case NavState::kRunLesson: PaintLessonScreen(k); break;
    case NavState::kSelectPractice: PaintPracticeMenu(k); break;
    case NavState::kSelectWords: ShowWordMenuHeader(k); break;
    default: break;
  }
}

void ExitSequence(Keyfox& k) {
  k.screen.SetMode(DisplayMode::kText);
  k.screen.Color(15, 1);
  k.screen.Cls();
  k.screen.Locate(1, 1);
  TallBlockCursor(k);
  for (const auto& line : ReadTextLines(kClosingFile)) k.screen.PrintLine(line);
  k.screen.NewLine();
  k.screen.Print(std::string(10, ' ') + "Press any key");
  WaitForKey(k);
  k.screen.Cls();
}

}  // namespace keyfox

/*
 * Builds the main menu from the screen table: each choice from 1 to LastMainMenuChoice that
 * MainMenuScreen resolves is drawn on its row, and only such choices are accepted. The layout rows
 * and the help row come from k.program.mainMenu. StartUp sets startingUp, which stays true until
 * MainMenuEntry has entered the main state.
 */
#include "shell/top/main_menu.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "morse/morse_engine.h"
#include "platform/files.h"
#include "screens/logo_screen.h"
#include "shell/base/credits.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"
#include "shell/top/quit_screen.h"

namespace keyfox {
namespace {

constexpr std::string_view kMainTitle = "********* TAPWELL *********";

using enum FunctionKey;
constexpr FunctionKey kMainKeys[] = {kF2, kF3, kF11};

void SetDefaultScreen(Keyfox& k) {
  SetDefaultColors(k);
  k.screen.Cls();
}

void LoadHelpLines(Keyfox& k) {
  for (std::size_t i = 0; i < k.helpLines.size(); ++i)
    k.helpLines[i] = std::string(kHelpLineTexts[i]);
}

// "1. LESSONS".
std::string MainMenuRow(int choice, std::string_view text) {
  return std::to_string(choice) + ". " + std::string(text);
}

std::string MainMenuPrompt(int lastChoice) {
  // With a last choice of 8 this appends "8)" to kMainMenuPromptStart.
  return std::string(kMainMenuPromptStart) + std::to_string(lastChoice) + ")";
}

// A number without a screen is read over again.
int ReadMainMenuChoice(Keyfox& k) {
  for (;;) {
    const int choice = GetMenuChoice(k, LastMainMenuChoice(k));
    // Only numbers that resolve to a screen end the loop, so no choice without a screen is
    // returned.
    if (MainMenuScreen(k, choice) != nullptr) return choice;
  }
}

}  // namespace

KeySet MainMenuKeys(const Keyfox& k) {
  return {kMainKeys, kMainKeys, k.program.mainMenu.helpRow, true};
}

void PaintMainMenu(Keyfox& k) {
  k.screen.Color(7);
  CenterText(k, 4, kMainTitle);
  ShowHelpLines(k);
  const MainMenuLayout& layout = k.program.mainMenu;
  const int lastChoice = LastMainMenuChoice(k);
  for (int choice = 1; choice <= lastChoice; ++choice) {
    const ScreenEntry* entry = MainMenuScreen(k, choice);
    if (entry == nullptr) continue;
    // Each choice keeps its own row even when others are skipped: with rowBeforeFirstChoice 7,
    // choice 7 lands on row 14, and a choice without a screen leaves its row blank.
    k.screen.Locate(layout.rowBeforeFirstChoice + choice, kTextColumn);
    TallBlockCursor(k);
    k.screen.Print(MainMenuRow(choice, entry->mainMenuText));
  }
  // The cursor waits after the prompt.
  k.screen.Locate(layout.promptRow, layout.promptColumn);
  k.screen.Print(MainMenuPrompt(lastChoice));
}

Target StartUp(Keyfox& k) {
  k.versionText = std::string(kVersionText);
  k.startingUp = true;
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
  ShowLogo(k);
}

Target MainMenuEntry(Keyfox& k) {
  k.ResetExercise();
  InitMorseEngine(k);
  SetDefaultScreen(k);
  LoadHelpLines(k);
  EnterState(k, nav::kMain);
  // Cleared only after EnterState, so startingUp is still true while the main state is first
  // entered.
  k.startingUp = false;
  if (const ScreenEntry* screen = MainMenuScreen(k, ReadMainMenuChoice(k)); screen && screen->run)
    screen->run(k);
  return Target::kMainMenu;
}

void QuitProgram(Keyfox& k) {
  ShowQuitScreen(k);
  ExitSequence(k);
  JumpTo(Target::kEnd);
}

void ExitSequence(Keyfox& k) {
  k.screen.SetMode(DisplayMode::kText);
  k.screen.Color(15, 1);
  k.screen.Cls();
  k.screen.Locate(1, 1);
  TallBlockCursor(k);
  TextLineReader closing(kClosingFile);
  for (std::string line; closing.ReadLine(line);) k.screen.PrintLine(line);
  k.screen.NewLine();
  k.screen.Print(std::string(10, ' ') + "Press any key");
  WaitForKey(k);
  k.screen.Cls();
}

}  // namespace keyfox

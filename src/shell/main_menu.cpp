/*
 * Runs start-up, the title screen, the main menu and the exit screen. StartUp turns function-key
 * trapping off, empties the key queue, starts the Morse engine and shows the title, then sends the
 * loop to the main menu. MainMenuEntry resets the exercise, restores the default text screen,
 * reloads the help lines, enters the main state and runs the chosen entry's screen. The next
 * target is then the main menu again, unless a Jump leaves first. QuitProgram ends in a Jump to
 * kEnd.
 */
#include "shell/main_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "morse/morse_engine.h"
#include "platform/files.h"
#include "screens/logo_screen.h"
#include "shell/base/credits.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"
#include "shell/quit_screen.h"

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

using enum FunctionKey;
constexpr FunctionKey kMainKeys[] = {kF2, kF3, kF11};
constexpr int kMainHelpRow = 21;

void SetDefaultScreen(Keyfox& k) {
  k.screen.SetMode(DisplayMode::kText);
  k.screen.Color(7, 1);
  k.screen.Cls();
  k.screen.ResetPalette();
  k.screen.SetPalette(0, 1);
}

void LoadHelpLines(Keyfox& k) {
  // Copies each default text into the mutable help lines, so every main-menu visit starts from the
  // defaults.
  for (std::size_t i = 0; i < k.helpLines.size(); ++i) k.helpLines[i] = std::string(kHelpLineTexts[i]);
}

int ReadMainMenuChoice(Keyfox& k) {
  // Numbers up to 8 are read, but 6 has no entry, so a 6 is read again instead of being returned.
  constexpr int kNoSuchChoice = 6;
  for (;;) {
    const int choice = GetMenuChoice(k, 8);
    if (choice != kNoSuchChoice) return choice;
  }
}

}  // namespace

// F2, F3 and F11 are both enabled and listed, with their help lines from row 21.
KeySet MainMenuKeys(const Keyfox&) { return {kMainKeys, kMainKeys, kMainHelpRow, true}; }

void PaintMainMenu(Keyfox& k) {
  k.screen.Color(7);
  CenterText(k, 4, kMainTitle);
  ShowHelpLines(k);
  for (const auto& entry : kMainMenu) {
    k.screen.Locate(entry.row, kTextColumn);
    TallBlockCursor(k);
    k.screen.Print(entry.text);
  }
}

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
  ShowLogo(k);
}

Target MainMenuEntry(Keyfox& k) {
  k.ResetExercise();
  InitMorseEngine(k);
  SetDefaultScreen(k);
  LoadHelpLines(k);
  EnterState(k, NavState::kMain);
  // A choice whose screen the program does not have comes back to a fresh main menu.
  if (const ScreenEntry* screen = MainMenuScreen(k, ReadMainMenuChoice(k)); screen && screen->run) screen->run(k);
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
  // Prints each line of the closing file until ReadLine fails, then waits for a key before
  // clearing the screen.
  for (std::string line; closing.ReadLine(line);) k.screen.PrintLine(line);
  k.screen.NewLine();
  k.screen.Print(std::string(10, ' ') + "Press any key");
  WaitForKey(k);
  k.screen.Cls();
}

}  // namespace keyfox

#pragma once
// The screen table and the function keys: each screen names its navigation state,
// enables its own set of function keys, tells the user which are live with its help
// lines, and paints itself. The table itself is the program's (the shell top); this
// layer only reads it, so screens further up can be entered from anywhere below.

#include <array>
#include <span>
#include <string_view>

#include "platform/keys.h"
#include "shell/base/nav_state.h"

namespace keyfox {

struct Keyfox;

// Help lines, one per key, and which of them each screen shows.
inline constexpr std::array<std::string_view, kFunctionKeyCount> kHelpLineTexts{
    "PRESS F1 TO END AND RECORD THIS EXERCISE (automatic when count reaches 100).",
    "PRESS F2 FOR TEST SCORES",
    "PRESS F3 TO ERASE ALL SCORES",
    "PRESS F4 TO CHANGE SPACE MULTIPLIER FROM 1 TO 50. 3 is normal",
    "PRESS F5 TO HAVE CHARACTERS BEING SENT DISPLAYED",
    "PRESS F6 FOR ADDITIONAL LESSONS",
    "PRESS F7 TO CHANGE OR ENTER PRACTICE CHARACTERS",
    "PRESS F8 TO CHANGE NUMBER OF CHARACTERS SENT AT A TIME",
    "PRESS F9 TO CHANGE WPM",
    "PRESS F10 TO CHANGE TONE",
    "PRESS F11 TO SEE MORSE CODE TABLE",
    "PRESS F12 TO RETURN TO MAIN SCREEN",
};

// The keys a screen enables, and the help lines it shows from its first row down.
struct KeySet {
  std::span<const FunctionKey> keys;
  std::span<const FunctionKey> helpLines;
  int firstHelpRow = 0;
  bool helpLineEnds = false;  // the main menu ends each help line with a line end
};

using ScreenFn = void (*)(Keyfox&);
using KeySetFn = KeySet (*)(const Keyfox&);
using KeyActionFn = void (*)(Keyfox&);

// One screen of the program. A screen with a navigation state is painted by EnterState;
// one with a main-menu choice stands on the main menu and runs when that choice is made.
struct ScreenEntry {
  NavState state = nav::kNone;
  int mainMenuChoice = 0;         // 0: not a choice of the main menu
  std::string_view mainMenuText;  // the main menu's row for the choice, after "n. "
  KeySetFn keys = nullptr;        // nullptr: every function key off, no help lines
  ScreenFn paint = nullptr;
  ScreenFn run = nullptr;  // entering it from the main menu or by a jump to the screen
};

// Where the main menu puts its choices: choice n on row rowBeforeFirstChoice + n (a
// number without a screen leaves its row empty), the prompt on promptRow from
// promptColumn, and the help lines from helpRow down.
struct MainMenuLayout {
  int rowBeforeFirstChoice = 0;
  int promptRow = 0;
  int promptColumn = 0;
  int helpRow = 0;
};

// What the program is made of: its screens, the main menu's layout and the action of each
// function key (indexed by key number - 1; nullptr where a key has none).
struct ProgramTables {
  std::span<const ScreenEntry> screens;
  MainMenuLayout mainMenu;
  std::array<KeyActionFn, kFunctionKeyCount> keyActions{};
};

// The main menu's prompt, "ENTER CHOICE (1 TO n)" for the highest choice n.
inline constexpr std::string_view kMainMenuPromptStart = "ENTER CHOICE (1 TO ";
constexpr int MainMenuPromptLength(int lastChoice) {
  return static_cast<int>(kMainMenuPromptStart.size()) + (lastChoice >= 10 ? 2 : 1) + 1;
}

// Whether the screens' main-menu choices fit the layout: each on its own row above the
// help lines, the prompt above them too and inside the screen's width, and no choice's
// text running into the prompt on the prompt's row.
constexpr bool MainMenuFits(std::span<const ScreenEntry> screens, MainMenuLayout layout) {
  constexpr int kChoiceColumn = 4;
  constexpr int kColumns = 80;
  int lastChoice = 0;
  for (const ScreenEntry& entry : screens) {
    if (entry.mainMenuChoice == 0) continue;
    if (entry.mainMenuChoice < 1 || entry.mainMenuChoice > 9) return false;
    for (const ScreenEntry& other : screens) {
      if (&other != &entry && other.mainMenuChoice == entry.mainMenuChoice) return false;
    }
    lastChoice = entry.mainMenuChoice > lastChoice ? entry.mainMenuChoice : lastChoice;
    const int row = layout.rowBeforeFirstChoice + entry.mainMenuChoice;
    if (row >= layout.helpRow) return false;
    const int textEnd = kChoiceColumn + 3 + static_cast<int>(entry.mainMenuText.size());
    if (row == layout.promptRow && textEnd > layout.promptColumn) return false;
  }
  return lastChoice > 0 && layout.promptRow < layout.helpRow &&
         layout.promptColumn + MainMenuPromptLength(lastChoice) - 1 <= kColumns;
}

// The entry of a navigation state or of a main-menu choice; nullptr when there is none.
const ScreenEntry* ScreenOf(const Keyfox& k, NavState state);
const ScreenEntry* MainMenuScreen(const Keyfox& k, int choice);
// The highest main-menu choice of the screen table.
int LastMainMenuChoice(const Keyfox& k);
std::string_view NavStateName(const Keyfox& k);

// The key set of the current state.
KeySet KeySetFor(const Keyfox& k);
// FunctionKeysOff, then every key of the state's set on with its action.
void EnableKeysForState(Keyfox& k);
void ShowHelpLines(Keyfox& k);
// Draws the screen of the current navigation state. Side effect: sets the copy test's
// characters-sent count back to 0, so a repainted exercise counts from the start.
void PaintScreen(Keyfox& k);
// Sets the navigation state, enables its keys and paints its screen (so the
// characters-sent count is 0 afterwards).
void EnterState(Keyfox& k, NavState state);

// The action of a function key, or nullptr where it has none.
KeyActionFn KeyAction(const Keyfox& k, FunctionKey key);

}  // namespace keyfox

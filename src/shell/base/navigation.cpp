/*
 * Reads the program's screen table by linear search. EnterState stores the navigation state,
 * enables its keys through KeySetFor and KeyAction, and calls the screen's paint function. A state
 * without an entry, nav::kNone included, gets an empty key set and no painting.
 */
#include "shell/base/navigation.h"

#include <algorithm>

#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {

const ScreenEntry* ScreenOf(const Keyfox& k, NavState state) {
  // The kNone check means entries left at kNone, such as main-menu-only screens, are never found
  // by state.
  if (state == nav::kNone) return nullptr;
  for (const ScreenEntry& entry : k.program.screens) {
    if (entry.state == state) return &entry;
  }
  return nullptr;
}

const ScreenEntry* MainMenuScreen(const Keyfox& k, int choice) {
  for (const ScreenEntry& entry : k.program.screens) {
    // A choice of 0 matches the first entry that is not on the main menu.
    if (entry.mainMenuChoice == choice) return &entry;
  }
  return nullptr;
}

int LastMainMenuChoice(const Keyfox& k) {
  int last = 0;
  // Returns 0 for a table without choices; choices 1, 2 and 5 give 5.
  for (const ScreenEntry& entry : k.program.screens) last = std::max(last, entry.mainMenuChoice);
  return last;
}

std::string_view NavStateName(const Keyfox& k) { return k.navState.name; }

KeySet KeySetFor(const Keyfox& k) {
  const ScreenEntry* entry = ScreenOf(k, k.navState);
  // A missing entry or a null keys function gives an empty KeySet: every key off, no help lines.
  return entry && entry->keys ? entry->keys(k) : KeySet{};
}

KeyActionFn KeyAction(const Keyfox& k, FunctionKey key) {
  return k.program.keyActions[static_cast<std::size_t>(KeyNumber(key) - 1)];
}

void EnableKeysForState(Keyfox& k) {
  FunctionKeysOff(k);
  for (const FunctionKey key : KeySetFor(k).keys) {
    // A key without an action stays off, so its presses reach the readers as ordinary extended
    // keys.
    if (KeyAction(k, key) != nullptr) k.traps.Enable(key);
  }
}

void ShowHelpLines(Keyfox& k) {
  const KeySet set = KeySetFor(k);
  int row = set.firstHelpRow;
  for (const FunctionKey line : set.helpLines) {
    k.screen.Locate(row++, kTextColumn);
    // The text comes from the key's slot in k.helpLines, which may be empty after ResetExercise.
    k.screen.Print(k.helpLines[static_cast<std::size_t>(KeyNumber(line) - 1)]);
    if (set.helpLineEnds) k.screen.NewLine();
  }
}

void PaintScreen(Keyfox& k) {
  k.test.charactersSent = 0;
  const ScreenEntry* entry = ScreenOf(k, k.navState);
  if (entry && entry->paint) entry->paint(k);
}

void EnterState(Keyfox& k, NavState state) {
  // The state is set first because KeySetFor and PaintScreen both read k.navState.
  k.navState = state;
  EnableKeysForState(k);
  PaintScreen(k);
}

}  // namespace keyfox

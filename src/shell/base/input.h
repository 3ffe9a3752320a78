#pragma once
// Reading the keyboard. Every read and every tone request is a step point: pending key
// events are collected there, and presses of trapped function keys run their actions
// right at that point, nested in whatever was interrupted.

#include <optional>
#include <string>

#include "platform/keys.h"

namespace keyfox {

struct Keyfox;

// Collects key events from the host and runs the actions of trapped function keys;
// true when an action ran (and returned).
bool StepPoint(Keyfox& k);

// One poll of the keyboard, the function keys served first: the next ordinary key, or
// nothing.
std::optional<Key> PollKey(Keyfox& k);
// PollKey, and when nothing came the host may let a moment pass (a reader that waits).
std::optional<Key> InKey(Keyfox& k);

// Polls until a key arrives and discards it.
void WaitForKey(Keyfox& k);
// Polls until a key arrives and returns it.
Key WaitKey(Keyfox& k);
// A digit choice from 1 to max; every other key is dropped without a sign.
int GetMenuChoice(Keyfox& k, int max);
// One line typed by the user, echoed from the cursor on: printable characters join it,
// Backspace takes the last one back off the screen, Enter ends it (and is not echoed);
// other keys, and characters beyond the longest line, are passed over.
inline constexpr std::size_t kLongestTypedLine = 255;
std::string ReadLine(Keyfox& k, std::size_t longest = kLongestTypedLine);
// Empties the last key, polls until a key arrives and leaves it in the last key.
void GetKey(Keyfox& k);

// Trapping off for F1 to F12; their presses then reach the readers as extended codes.
void FunctionKeysOff(Keyfox& k);

// Runs a function key's action with that key held until it returns or leaves, after
// withdrawing the sounds handed over and not begun; false when the key has no action.
bool RunKeyAction(Keyfox& k, FunctionKey key);

}  // namespace keyfox
